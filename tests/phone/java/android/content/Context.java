package android.content;

import android.content.res.AssetManager;
import java.io.File;

/**
 * Stand-in: the members the app uses. The packaged assets are the folder
 * named by the property "blockrise.test.assets", the files folder the one
 * named by "blockrise.test.files".
 */
public class Context {
    public AssetManager getAssets() {
        return new AssetManager(System.getProperty("blockrise.test.assets", "."));
    }

    public File getFilesDir() {
        return new File(System.getProperty("blockrise.test.files", "."));
    }

    public void startActivity(Intent intent) {}
}
