package android.media;

/** Stand-in. */
public final class AudioFocusRequest {
    final AudioManager.OnAudioFocusChangeListener listener;

    private AudioFocusRequest(AudioManager.OnAudioFocusChangeListener listener) {
        this.listener = listener;
    }

    public static final class Builder {
        private AudioManager.OnAudioFocusChangeListener listener;

        public Builder(int focusGain) {}

        public Builder setAudioAttributes(AudioAttributes attributes) {
            return this;
        }

        public Builder setOnAudioFocusChangeListener(AudioManager.OnAudioFocusChangeListener l) {
            listener = l;
            return this;
        }

        public AudioFocusRequest build() {
            return new AudioFocusRequest(listener);
        }
    }
}
