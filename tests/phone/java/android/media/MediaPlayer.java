package android.media;

import android.content.res.AssetFileDescriptor;
import java.io.FileDescriptor;
import java.io.IOException;
import org.blockrise.test.Calls;

/** Stand-in: records every call; plays nothing. */
public class MediaPlayer {
    private boolean playing;

    public void setAudioAttributes(AudioAttributes attributes) {
        Calls.add("MediaPlayer.setAudioAttributes " + attributes);
    }

    public void setDataSource(FileDescriptor fd, long offset, long length) throws IOException {
        Calls.add("MediaPlayer.setDataSource " + AssetFileDescriptor.nameOf(fd) + " " + length);
    }

    public void prepare() throws IOException {
        Calls.add("MediaPlayer.prepare");
    }

    public void setLooping(boolean looping) {
        Calls.add("MediaPlayer.setLooping " + looping);
    }

    public void seekTo(int msec) {
        Calls.add("MediaPlayer.seekTo " + msec);
    }

    public void start() {
        playing = true;
        Calls.add("MediaPlayer.start");
    }

    public void pause() {
        playing = false;
        Calls.add("MediaPlayer.pause");
    }

    public boolean isPlaying() {
        return playing;
    }

    public void setVolume(float left, float right) {
        Calls.add("MediaPlayer.setVolume " + left + " " + right);
    }

    public void release() {
        playing = false;
        Calls.add("MediaPlayer.release");
    }
}
