package android.media;

import android.content.res.AssetFileDescriptor;
import org.blockrise.test.Calls;

/** Stand-in: records every call; sound and stream ids count from 1. */
public class SoundPool {
    private int sounds;
    private int streams;

    SoundPool(int maxStreams) {
        Calls.add("SoundPool.new " + maxStreams);
    }

    public int load(AssetFileDescriptor afd, int priority) {
        Calls.add("SoundPool.load " + afd.name());
        return ++sounds;
    }

    public int play(int soundId, float left, float right, int priority, int loop, float rate) {
        Calls.add("SoundPool.play " + soundId + " " + left + " " + right + " loop " + loop);
        return ++streams;
    }

    public void stop(int streamId) {
        Calls.add("SoundPool.stop " + streamId);
    }

    public void setVolume(int streamId, float left, float right) {
        Calls.add("SoundPool.setVolume " + streamId + " " + left + " " + right);
    }

    public void release() {
        Calls.add("SoundPool.release");
    }

    public static class Builder {
        private int maxStreams = 1;

        public Builder setMaxStreams(int n) {
            maxStreams = n;
            return this;
        }

        public SoundPool build() {
            return new SoundPool(maxStreams);
        }
    }
}
