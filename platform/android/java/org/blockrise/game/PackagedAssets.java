package org.blockrise.game;

import android.content.res.AssetManager;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * The app's packaged assets, read whole for the game library's files
 * service. Called on the engine's thread and on the thread that decodes
 * pictures ahead.
 */
public final class PackagedAssets {
    private static AssetManager assets;

    private PackagedAssets() {}

    /** Called by the activity when it is created. */
    public static synchronized void use(AssetManager packaged) {
        assets = packaged;
    }

    /** The whole file, or null when it is not packaged or cannot be read. */
    static synchronized byte[] read(String name) {
        if (assets == null) {
            return null;
        }
        try (InputStream in = assets.open(name)) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] chunk = new byte[16384];
            for (int n = in.read(chunk); n > 0; n = in.read(chunk)) {
                out.write(chunk, 0, n);
            }
            return out.toByteArray();
        } catch (IOException e) {
            return null;
        }
    }

    static synchronized boolean exists(String name) {
        if (assets == null) {
            return false;
        }
        try {
            assets.open(name).close();
            return true;
        } catch (IOException e) {
            return false;
        }
    }
}
