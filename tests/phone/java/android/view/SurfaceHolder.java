package android.view;

import java.util.ArrayList;
import java.util.List;

/** Stand-in: one surface; the view tells its callbacks when it is made, changed and gone. */
public class SurfaceHolder {
    public interface Callback {
        void surfaceCreated(SurfaceHolder holder);

        void surfaceChanged(SurfaceHolder holder, int format, int width, int height);

        void surfaceDestroyed(SurfaceHolder holder);
    }

    private final Surface surface = new Surface();
    private final List<Callback> callbacks = new ArrayList<>();

    public Surface getSurface() {
        return surface;
    }

    public void addCallback(Callback callback) {
        callbacks.add(callback);
    }

    /** Stand-in only. */
    public void created(int width, int height) {
        for (Callback c : callbacks) {
            c.surfaceCreated(this);
            c.surfaceChanged(this, 0, width, height);
        }
    }

    /** Stand-in only. */
    public void destroyed() {
        for (Callback c : callbacks) {
            c.surfaceDestroyed(this);
        }
    }
}
