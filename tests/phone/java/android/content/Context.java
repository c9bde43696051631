package android.content;

import android.content.res.AssetManager;
import android.media.AudioManager;
import java.io.File;

/**
 * Stand-in: the members the app uses. The packaged assets are the folder
 * named by the property "blockrise.test.assets", the files folder the one
 * named by "blockrise.test.files".
 */
public class Context {
    public static final String AUDIO_SERVICE = "audio";

    private static final Context APPLICATION = new Context();
    private static final AudioManager AUDIO = new AudioManager();

    public AssetManager getAssets() {
        return new AssetManager(System.getProperty("blockrise.test.assets", "."));
    }

    public File getFilesDir() {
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
