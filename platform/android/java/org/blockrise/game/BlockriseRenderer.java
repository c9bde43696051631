package org.blockrise.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import java.util.ArrayList;
import java.util.List;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The phone side of the game library: starts the game when the drawing
 * surface exists, runs one frame per draw call and forwards touches, the
 * back key and the activity's pause and resume. All calls arrive on the
 * renderer's thread, which is the engine's thread.
 *
 * The game lives as long as the process, an activity and its renderer
 * only until the system recreates them: the phone's services are set up
 * and the game started once per process; a later renderer's surface is a
 * rebuilt graphics context for the game that runs.
 *
 * What reaches the game between frames (touches, back, the activity coming
 * back, purchase answers) waits for the start of the next drawn frame, when
 * the surface and its GL context exist: the view runs queued events on its
 * thread with or without a surface, and game code run without one could
 * free or make textures in no context. Only going to the background runs at
 * once (it stops the loop, pauses the music and writes the settings: no GL).
 */
public class BlockriseRenderer implements GLSurfaceView.Renderer {
    static {
        System.loadLibrary("blockrise_engine");
        System.loadLibrary("blockrise");
    }

    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_MOVE = 1;
    public static final int TOUCH_UP = 2;
    public static final int TOUCH_CANCEL = 3;

    // Once per process, whichever renderer comes first.
    private static boolean gameStarted;
    // For the next drawn frame, whichever renderer draws it.
    private static final Object waitingLock = new Object();
    private static final List<Runnable> waiting = new ArrayList<>();
    private static boolean resumeWaiting;

    private final Context app;
    private boolean hadSurface;

    /** app: the application, whose files folder holds the game's settings. */
    public BlockriseRenderer(Context app) {
        this.app = app;
    }

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {
        // The first start waits for the size in onSurfaceChanged.
        hadSurface = false;
    }

    @Override
    public void onSurfaceChanged(GL10 gl, int w, int h) {
        if (!gameStarted) {
            gameStarted = true;
            // The files folder may be made on first use: disk work, on this thread.
            nativeSetUp(app.getFilesDir().getAbsolutePath());
            nativeInit(w, h);
        } else if (!hadSurface) {
            // A new context (this view's first, or the old one was lost):
            // the game restores its graphics, then takes the size.
            nativeInit(w, h);
            nativeResize(w, h);
        } else {
            nativeResize(w, h);
        }
        hadSurface = true;
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        runWaitingWork();
        nativeRender();
    }

    /** Runs task on this thread at the start of the next drawn frame (any thread may ask). */
    public static void runBeforeNextFrame(Runnable task) {
        synchronized (waitingLock) {
            waiting.add(task);
        }
    }

    private void runWaitingWork() {
        boolean resume;
        List<Runnable> tasks;
        synchronized (waitingLock) {
            resume = resumeWaiting;
            resumeWaiting = false;
            tasks = new ArrayList<>(waiting);
            waiting.clear();
        }
        if (resume) {
            nativeOnResume();
        }
        for (Runnable task : tasks) {
            task.run();
        }
    }

    /** Called by the activity on its thread; the game hears them with the next frame. */
    public void touch(final int action, final float x, final float y) {
        runBeforeNextFrame(() -> nativeTouch(action, x, y));
    }

    public void backKey() {
        runBeforeNextFrame(this::nativeKeyBack);
    }

    public void resume() {
        synchronized (waitingLock) {
            resumeWaiting = true;
        }
    }

    /** Called by the activity through queueEvent, on this renderer's thread: at once. */
    public void pause() {
        synchronized (waitingLock) {
            resumeWaiting = false;
        }
        nativeOnPause();
    }

    /** The activity quits: the game's worker threads stop, on this thread. */
    public void finish() { nativeFinish(); }

    private native void nativeSetUp(String dataDirectory);
    private native void nativeInit(int width, int height);
    private native void nativeRender();
    private native void nativeResize(int width, int height);
    private native void nativeTouch(int action, float x, float y);
    private native void nativeKeyBack();
    private native void nativeOnPause();
    private native void nativeOnResume();
    private native void nativeFinish();
}
