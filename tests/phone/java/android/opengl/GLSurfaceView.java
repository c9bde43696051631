package android.opengl;

import android.content.Context;
import android.view.View;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Stand-in: there is no thread of its own; queued events run at once on
 * the caller's thread, and a test plays the surface's part through
 * surfaceReady and drawFrame (with a GL context current on its thread).
 */
public class GLSurfaceView extends View {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);

        void onSurfaceChanged(GL10 gl, int width, int height);

        void onDrawFrame(GL10 gl);
    }

    private Renderer renderer;
    private boolean paused;

    public GLSurfaceView(Context context) {}

    public void setEGLContextClientVersion(int version) {}

    public void setPreserveEGLContextOnPause(boolean preserve) {}

    public void setRenderer(Renderer renderer) {
        this.renderer = renderer;
    }

    public void queueEvent(Runnable event) {
        event.run();
    }

    public void onPause() {
        paused = true;
    }

    public void onResume() {
        paused = false;
    }

    public void surfaceReady(int width, int height) {
        renderer.onSurfaceCreated(null, null);
        renderer.onSurfaceChanged(null, width, height);
    }

    /** One frame, as the real view draws it: none while paused. */
    public void drawFrame() {
        if (!paused) {
            renderer.onDrawFrame(null);
        }
    }
}
