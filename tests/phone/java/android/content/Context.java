package android.content;

import android.content.res.AssetManager;
import java.io.File;

/** Stand-in: the members the app uses. */
public class Context {
    public AssetManager getAssets() {
        return null;
    }

    public File getFilesDir() {
        return new File(".");
    }

    public void startActivity(Intent intent) {}
}
