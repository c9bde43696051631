package android.content.res;

import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.IOException;
import java.util.IdentityHashMap;
import java.util.Map;

/** Stand-in: an open asset file. The other stand-ins ask nameOf which asset a descriptor is. */
public final class AssetFileDescriptor {
    private static final Map<FileDescriptor, String> names = new IdentityHashMap<>();

    private final FileInputStream in;
    private final String name;
    private final long length;

    AssetFileDescriptor(FileInputStream in, String name, long length) throws IOException {
        this.in = in;
        this.name = name;
        this.length = length;
        synchronized (names) {
            names.put(in.getFD(), name);
        }
    }

    public FileDescriptor getFileDescriptor() throws IOException {
        return in.getFD();
    }

    public long getStartOffset() {
        return 0;
    }

    public long getLength() {
        return length;
    }

    public void close() throws IOException {
        in.close();
    }

    public String name() {
        return name;
    }

    public static String nameOf(FileDescriptor fd) {
        synchronized (names) {
            return names.get(fd);
        }
    }
}
