package android.content.res;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;

/** Stand-in: the packaged assets are the files of one folder. */
public final class AssetManager {
    private final File folder;

    public AssetManager(String folder) {
        this.folder = new File(folder);
    }

    public InputStream open(String name) throws IOException {
        return new FileInputStream(file(name));
    }

    public AssetFileDescriptor openFd(String name) throws IOException {
        File f = file(name);
        return new AssetFileDescriptor(new FileInputStream(f), name, f.length());
    }

    private File file(String name) throws IOException {
        File f = new File(folder, name);
        if (!f.isFile()) {
            throw new IOException("not packaged: " + name);
        }
        return f;
    }
}
