package android.opengl;

import android.content.Context;
import android.view.SurfaceHolder;
import android.view.View;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Stand-in: there is no thread of its own; queued events run at once on
 * the caller's thread, with or without a surface, as the real view's thread
 * runs them; a test plays the surface's part through surfaceReady,
 * surfaceGone and drawFrame (with a GL context current on its thread).
 * Detached from its window (its parent let it go), its GL thread has
 * ended, as the real view's does: nothing more runs.
 */
public class GLSurfaceView extends View {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);

        void onSurfaceChanged(GL10 gl, int width, int height);

        void onDrawFrame(GL10 gl);
    }

    private Renderer renderer;
    private boolean paused;
    private boolean threadEnded;
    private boolean hasSurface;
    private final SurfaceHolder holder = new SurfaceHolder();

    public GLSurfaceView(Context context) {}

    public void setEGLContextClientVersion(int version) {}

    public SurfaceHolder getHolder() {
        return holder;
    }

    public void setPreserveEGLContextOnPause(boolean preserve) {}

    public void setRenderer(Renderer renderer) {
        this.renderer = renderer;
    }

    public void queueEvent(Runnable event) {
        if (!threadEnded) {
            event.run();
        }
    }

    public void onPause() {
        paused = true;
    }

    public void onResume() {
        paused = false;
    }

    @Override
    protected void onDetachedFromWindow() {
        threadEnded = true;
    }

    /** Stand-in only: whether the view's GL thread still runs. */
    public boolean isThreadRunning() {
        return !threadEnded;
    }

    public void surfaceReady(int width, int height) {
        hasSurface = true;
        holder.created(width, height);
        renderer.onSurfaceCreated(null, null);
        renderer.onSurfaceChanged(null, width, height);
    }

    /** Stand-in only: the surface and its GL context went (the app behind); no frame until it is ready again. */
    public void surfaceGone() {
        hasSurface = false;
        holder.destroyed();
    }

    /** Stand-in only: the surface changed size. */
    public void surfaceChanged(int width, int height) {
        renderer.onSurfaceChanged(null, width, height);
    }

    /** One frame, as the real view draws it: none while paused or without a surface. */
    public void drawFrame() {
        if (!paused && !threadEnded && hasSurface) {
            renderer.onDrawFrame(null);
        }
    }
}
