package org.blockrise.game;

import android.content.Context;
import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;

/**
 * The game's claim on the phone's audio while it is in front: asked for on
 * resume, given back on pause. Another app taking it (a call, a video)
 * pauses the music until it comes back; a short "duck" is left to the
 * system, which lowers the music itself.
 */
final class AudioFocus implements AudioManager.OnAudioFocusChangeListener {
    private final AudioManager manager;
    private AudioFocusRequest request;

    AudioFocus(Context context) {
        manager = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
    }

    void request() {
        if (manager == null) {
            return;
        }
        int result;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            request = new AudioFocusRequest.Builder(AudioManager.AUDIOFOCUS_GAIN)
                    .setAudioAttributes(new AudioAttributes.Builder()
                            .setUsage(AudioAttributes.USAGE_GAME)
                            .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
                            .build())
                    .setOnAudioFocusChangeListener(this)
                    .build();
            result = manager.requestAudioFocus(request);
        } else {
            result = requestBeforeO();
        }
        if (result == AudioManager.AUDIOFOCUS_REQUEST_GRANTED) {
            BlockriseAudio.focusGained();
        } else {
            BlockriseAudio.focusLost();
        }
    }

    void abandon() {
        if (manager == null) {
            return;
        }
        if (request != null) {
            manager.abandonAudioFocusRequest(request);
            request = null;
        } else if (Build.VERSION.SDK_INT < Build.VERSION_CODES.O) {
            abandonBeforeO();
        }
    }

    @Override
    public void onAudioFocusChange(int change) {
        switch (change) {
            case AudioManager.AUDIOFOCUS_GAIN:
                BlockriseAudio.focusGained();
                break;
            case AudioManager.AUDIOFOCUS_LOSS:
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT:
                BlockriseAudio.focusLost();
                break;
            default:
                break;
        }
    }

    @SuppressWarnings("deprecation")
    private int requestBeforeO() {
        return manager.requestAudioFocus(this, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
    }

    @SuppressWarnings("deprecation")
    private void abandonBeforeO() {
        manager.abandonAudioFocus(this);
    }
}
