package org.blockrise.game;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The game's sound on the phone: the background music through a
 * MediaPlayer, the effects through a SoundPool, both read from the app's
 * packaged assets (stored uncompressed, so they open as file descriptors).
 * The game library calls these static methods on the engine's thread; a
 * false or 0 result means the file could not be played. While another app
 * holds the audio focus the music stays quiet: what the game starts or
 * resumes then waits for the focus to come back.
 *
 * The pool loads in the background (its listener hears when a sound is
 * ready, on another thread): the library loads every effect at start-up,
 * and an effect asked for before its sound is ready plays when it is.
 * Both players are a game's, so the phone's volume and policies treat them
 * as game audio.
 */
public final class BlockriseAudio {
    private static final int MAX_STREAMS = 8;
    /** playEffect's answer for an effect that plays once its sound has loaded. */
    static final int PLAYS_WHEN_LOADED = -1;
    private static final String LOG_TAG = "Blockrise";

    private static AssetManager assets;
    private static MediaPlayer music;
    private static String musicFile;
    private static boolean musicPaused;
    private static boolean hasFocus = true;
    // The music would play but waits for the focus.
    private static boolean waitingForFocus;
    private static float musicVolume = 1f;
    private static SoundPool effects;
    private static final Map<String, Integer> sounds = new HashMap<>();
    private static final Set<Integer> ready = new HashSet<>();
    // Files whose sound the pool could not load: not tried again.
    private static final Set<String> broken = new HashSet<>();
    // Effects asked for while their sound loads: sound id to loop flag.
    private static final Map<Integer, Boolean> waitingToPlay = new HashMap<>();
    // The streams started last, at most MAX_STREAMS (the pool plays no more).
    private static final List<Integer> streams = new ArrayList<>();
    private static float effectsVolume = 1f;

    private BlockriseAudio() {}

    /** Called by the activity when it is created. */
    public static synchronized void use(AssetManager packaged) {
        assets = packaged;
    }

    /** Opens the track unless another one is open already (it may be playing). */
    static synchronized boolean preloadMusic(String file) {
        if (file.equals(musicFile)) {
            return true;
        }
        return music == null ? openMusic(file) : isPackaged(file);
    }

    static synchronized boolean playMusic(String file, boolean loop) {
        if (!file.equals(musicFile) && !openMusic(file)) {
            return false;
        }
        music.setLooping(loop);
        music.seekTo(0);
        musicPaused = false;
        startOrWait();
        return true;
    }

    static synchronized void stopMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
        }
        musicPaused = false;
        waitingForFocus = false;
    }

    static synchronized void pauseMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPaused = true;
        } else if (waitingForFocus) {
            musicPaused = true;
        }
        waitingForFocus = false;
    }

    static synchronized void resumeMusic() {
        if (music != null && musicPaused) {
            startOrWait();
        }
        musicPaused = false;
    }

    /** Another app took the audio focus (the activity's AudioFocus, on the UI thread). */
    static synchronized void focusLost() {
        hasFocus = false;
        if (music != null && music.isPlaying()) {
            music.pause();
            waitingForFocus = true;
        }
    }

    /** The focus is the game's (again). */
    static synchronized void focusGained() {
        hasFocus = true;
        if (music != null && waitingForFocus) {
            music.start();
        }
        waitingForFocus = false;
    }

    private static void startOrWait() {
        if (hasFocus) {
            music.start();
        } else {
            waitingForFocus = true;
        }
    }

    static synchronized void setMusicVolume(float volume) {
        musicVolume = volume;
        if (music != null) {
            music.setVolume(volume, volume);
        }
    }

    static synchronized boolean preloadEffect(String file) {
        if (sounds.containsKey(file)) {
            return true;
        }
        if (assets == null || broken.contains(file)) {
            return false;
        }
        if (effects == null) {
            effects = new SoundPool.Builder()
                    .setMaxStreams(MAX_STREAMS)
                    .setAudioAttributes(gameAudio(AudioAttributes.CONTENT_TYPE_SONIFICATION))
                    .build();
            effects.setOnLoadCompleteListener(BlockriseAudio::loaded);
        }
        try {
            AssetFileDescriptor fd = assets.openFd(file);
            int sound = effects.load(fd, 1);
            fd.close();
            if (sound == 0) {
                return false;
            }
            sounds.put(file, sound);
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    /** A stream id, 0 when the file cannot be played, or PLAYS_WHEN_LOADED. */
    static synchronized int playEffect(String file, boolean loop) {
        if (!preloadEffect(file)) {
            return 0;
        }
        int sound = sounds.get(file);
        if (!ready.contains(sound)) {
            waitingToPlay.put(sound, loop);
            return PLAYS_WHEN_LOADED;
        }
        return play(sound, loop);
    }

    // The pool's listener, on the thread the pool reports on.
    private static synchronized void loaded(SoundPool pool, int sound, int status) {
        if (pool != effects) {
            return;  // released since
        }
        Boolean loop = waitingToPlay.remove(sound);
        if (status != 0) {
            String file = fileOf(sound);
            sounds.remove(file);
            broken.add(file);
            Log.w(LOG_TAG, "BlockriseAudio: cannot load effect " + file + (loop != null ? ", not played" : ""));
            return;
        }
        ready.add(sound);
        if (loop != null) {
            play(sound, loop);
        }
    }

    private static String fileOf(int sound) {
        for (Map.Entry<String, Integer> entry : sounds.entrySet()) {
            if (entry.getValue() == sound) {
                return entry.getKey();
            }
        }
        return "";
    }

    private static int play(int sound, boolean loop) {
        int stream = effects.play(sound, effectsVolume, effectsVolume, 1, loop ? -1 : 0, 1f);
        if (stream != 0) {
            if (streams.size() == MAX_STREAMS) {
                streams.remove(0);
            }
            streams.add(stream);
        }
        return stream;
    }

    private static AudioAttributes gameAudio(int contentType) {
        return new AudioAttributes.Builder().setUsage(AudioAttributes.USAGE_GAME).setContentType(contentType).build();
    }

    static synchronized void stopAllEffects() {
        for (int stream : streams) {
            effects.stop(stream);
        }
        streams.clear();
        waitingToPlay.clear();
    }

    static synchronized void setEffectsVolume(float volume) {
        effectsVolume = volume;
        for (int stream : streams) {
            effects.setVolume(stream, volume, volume);
        }
    }

    /** Stops and frees all music and effects. */
    static synchronized void shutdown() {
        closeMusic();
        if (effects != null) {
            effects.release();
            effects = null;
        }
        sounds.clear();
        broken.clear();
        ready.clear();
        waitingToPlay.clear();
        streams.clear();
    }

    private static boolean openMusic(String file) {
        closeMusic();
        if (assets == null) {
            return false;
        }
        MediaPlayer player = new MediaPlayer();
        player.setAudioAttributes(gameAudio(AudioAttributes.CONTENT_TYPE_MUSIC));
        try {
            AssetFileDescriptor fd = assets.openFd(file);
            player.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
            fd.close();
            player.setVolume(musicVolume, musicVolume);
            player.prepare();
        } catch (IOException e) {
            player.release();
            return false;
        }
        music = player;
        musicFile = file;
        return true;
    }

    private static boolean isPackaged(String file) {
        try {
            assets.openFd(file).close();
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    private static void closeMusic() {
        if (music != null) {
            music.release();
        }
        music = null;
        musicFile = null;
        musicPaused = false;
        waitingForFocus = false;
    }
}
