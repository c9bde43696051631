package android.media;

import org.blockrise.test.Calls;

/**
 * Stand-in: records focus requests; a test changes the focus of the
 * listener that holds it with changeFocus.
 */
public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    private static OnAudioFocusChangeListener holder;

    public int requestAudioFocus(AudioFocusRequest request) {
        Calls.add("AudioManager.requestAudioFocus");
        holder = request.listener;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int abandonAudioFocusRequest(AudioFocusRequest request) {
        Calls.add("AudioManager.abandonAudioFocusRequest");
        if (holder == request.listener) {
            holder = null;
        }
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int requestAudioFocus(OnAudioFocusChangeListener listener, int streamType, int durationHint) {
        Calls.add("AudioManager.requestAudioFocus stream " + streamType);
        holder = listener;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int abandonAudioFocus(OnAudioFocusChangeListener listener) {
        Calls.add("AudioManager.abandonAudioFocus");
        if (holder == listener) {
            holder = null;
        }
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    /** Stand-in only: another app takes or gives back the focus. */
    public static void changeFocus(int focusChange) {
        if (holder != null) {
            holder.onAudioFocusChange(focusChange);
        }
    }
}
