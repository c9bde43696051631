package android.content;

import android.content.res.AssetManager;
import android.media.AudioManager;
import java.io.File;
import org.blockrise.test.Calls;

/**
 * Stand-in: the members the app uses. The packaged assets are the folder
 * named by the property "blockrise.test.assets", the files folder the one
 * named by "blockrise.test.files". While the test plays the system calling
 * the activity on its UI thread, a disk access is recorded, as the phone's
 * strict mode reports it.
 */
public class Context {
    public static final String AUDIO_SERVICE = "audio";

    private static final Context APPLICATION = new Context();
    private static final AudioManager AUDIO = new AudioManager();
    private static boolean onUiThread;

    /** Stand-in only: the caller runs (or stops running) the activity's UI-thread code. */
    public static void runningOnUiThread(boolean running) {
        onUiThread = running;
    }

    public AssetManager getAssets() {
        return new AssetManager(System.getProperty("blockrise.test.assets", "."));
    }

    public File getFilesDir() {
        if (onUiThread) {
            Calls.add("Context.getFilesDir on the UI thread");
        }
        return new File(System.getProperty("blockrise.test.files", "."));
    }

    public Context getApplicationContext() {
        return APPLICATION;
    }

    public Object getSystemService(String name) {
        return AUDIO_SERVICE.equals(name) ? AUDIO : null;
    }

    public void startActivity(Intent intent) {}
}
