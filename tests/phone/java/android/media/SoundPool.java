package android.media;

import android.content.res.AssetFileDescriptor;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import org.blockrise.test.Calls;

/**
 * Stand-in: records every call; sound and stream ids count from 1. As the
 * real pool does, it loads in the background: a sound plays only once its
 * load has completed (play answers 0 before), and the completion reaches the
 * listener later, on another thread in the real pool; here when the test
 * calls finishLoading, on the test's thread.
 */
public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    private static final List<SoundPool> pools = new ArrayList<>();
    private static final Set<String> failing = new HashSet<>();

    private int sounds;
    private int streams;
    private OnLoadCompleteListener listener;
    private final List<int[]> loading = new ArrayList<>();  // {sample, status}
    private final Set<Integer> loaded = new HashSet<>();

    SoundPool(int maxStreams, AudioAttributes attributes) {
        Calls.add("SoundPool.new " + maxStreams + (attributes != null ? " " + attributes : ""));
        synchronized (pools) {
            pools.add(this);
        }
    }

    public void setOnLoadCompleteListener(OnLoadCompleteListener listener) {
        this.listener = listener;
    }

    public synchronized int load(AssetFileDescriptor afd, int priority) {
        Calls.add("SoundPool.load " + afd.name());
        int sample = ++sounds;
        loading.add(new int[] {sample, failing.remove(afd.name()) ? 1 : 0});
        return sample;
    }

    public synchronized int play(int soundId, float left, float right, int priority, int loop, float rate) {
        if (!loaded.contains(soundId)) {
            Calls.add("SoundPool.play " + soundId + " not loaded");
            return 0;
        }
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
        synchronized (pools) {
            pools.remove(this);
        }
    }

    /** Stand-in only: every load under way in every pool completes, its listener told. */
    public static void finishLoading() {
        List<SoundPool> all;
        synchronized (pools) {
            all = new ArrayList<>(pools);
        }
        for (SoundPool pool : all) {
            pool.complete();
        }
    }

    /** Stand-in only: the next load of this asset completes with an error. */
    public static void failNextLoad(String asset) {
        failing.add(asset);
    }

    private void complete() {
        List<int[]> done;
        synchronized (this) {
            done = new ArrayList<>(loading);
            loading.clear();
            for (int[] load : done) {
                if (load[1] == 0) {
                    loaded.add(load[0]);
                }
            }
        }
        for (int[] load : done) {
            if (listener != null) {
                listener.onLoadComplete(this, load[0], load[1]);
            }
        }
    }

    public static class Builder {
        private int maxStreams = 1;
        private AudioAttributes attributes;

        public Builder setMaxStreams(int n) {
            maxStreams = n;
            return this;
        }

        public Builder setAudioAttributes(AudioAttributes attributes) {
            this.attributes = attributes;
            return this;
        }

        public SoundPool build() {
            return new SoundPool(maxStreams, attributes);
        }
    }
}
