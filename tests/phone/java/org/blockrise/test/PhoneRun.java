package org.blockrise.test;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.graphics.Insets;
import android.media.AudioManager;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;
import android.view.WindowInsets;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import org.blockrise.game.BlockriseActivity;

/**
 * Plays the phone's part for a whole-app run: the activity as the system
 * starts, recreates and ends it, its surface, frames, touches, back, the
 * audio focus, background and foreground. Everything runs on the caller's
 * thread.
 */
public final class PhoneRun {
    private static BlockriseActivity activity;
    private static GLSurfaceView view;
    private static int width;
    private static int height;
    private static String processEnd = "";

    private PhoneRun() {}

    /** The Android version the next activity sees. */
    public static void sdk(int version) {
        Build.VERSION.SDK_INT = version;
    }

    public static void start(int w, int h) throws ReflectiveOperationException {
        width = w;
        height = h;
        Field end = BlockriseActivity.class.getDeclaredField("processEnd");
        end.setAccessible(true);
        end.set(null, (Runnable) () -> processEnd = view.isThreadRunning() ? "while the GL thread ran" : "after it");
        createActivity();
    }

    /** A configuration change the activity does not take itself: the system makes a new one. */
    public static void recreate() throws ReflectiveOperationException {
        activity.setChangingConfigurations(true);
        lifecycle("onPause");
        lifecycle("onDestroy");
        createActivity();
    }

    private static void createActivity() throws ReflectiveOperationException {
        activity = new BlockriseActivity();
        lifecycle("onCreate", Bundle.class, null);
        lifecycle("onResume");
        view = (GLSurfaceView) field("view");
        view.surfaceReady(width, height);
    }

    /** The app's files folder for the activities from now on (a run of its own, beside others). */
    public static void filesFolder(String path) {
        System.setProperty("blockrise.test.files", path);
    }

    /** Threads the VM knows: one the game attached and left attached would stay among them. */
    public static int threads() {
        return Thread.getAllStackTraces().size();
    }

    /** The surface goes (the app behind): no frame is drawn until it is ready again. */
    public static void surfaceGone() {
        view.surfaceGone();
    }

    /** The surface comes back, a new GL context on it. */
    public static void surfaceBack() {
        view.surfaceReady(width, height);
    }

    /** The surface takes a new size (split screen, a fold, a turned tablet). */
    public static void surfaceSize(int w, int h) {
        width = w;
        height = h;
        view.surfaceChanged(w, h);
    }

    public static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            view.drawFrame();
        }
    }

    public static void touch(int action, float x, float y) {
        view.dispatchTouchEvent(MotionEvent.obtain(0, 0, action, x, y, 0));
    }

    /**
     * A touch event with several fingers: "id:x,y" for each pointer in index
     * order; actionIndex is the finger that went down or up.
     */
    public static void pointers(int action, int actionIndex, String fingers) {
        String[] parts = fingers.trim().split(" +");
        int[] ids = new int[parts.length];
        float[] xs = new float[parts.length];
        float[] ys = new float[parts.length];
        for (int i = 0; i < parts.length; ++i) {
            String[] idAndPlace = parts[i].split(":");
            String[] place = idAndPlace[1].split(",");
            ids[i] = Integer.parseInt(idAndPlace[0]);
            xs[i] = Float.parseFloat(place[0]);
            ys[i] = Float.parseFloat(place[1]);
        }
        view.dispatchTouchEvent(MotionEvent.pointers(action, actionIndex, ids, xs, ys));
    }

    /** Back as Android 13 and later deliver it: to the registered callback. */
    public static void backByCallback() {
        if (!activity.invokeBack()) {
            throw new IllegalStateException("no back callback registered");
        }
    }

    /** Back as earlier versions deliver it: the key. */
    public static void backByKey() {
        if (activity.invokeBack()) {
            throw new IllegalStateException("a back callback is registered");
        }
        if (!activity.onKeyDown(KeyEvent.KEYCODE_BACK, new KeyEvent())) {
            throw new IllegalStateException("the back key was not taken");
        }
    }

    /** The buyer answers the purchase dialog that the activity shows. */
    public static void answerPurchase(boolean pay) {
        AlertDialog.answerLast(pay);
    }

    public static boolean dialogShowing() {
        return AlertDialog.isAnyShowing();
    }

    public static void audioFocus(int change) {
        AudioManager.changeFocus(change);
    }

    /** The system bars and the cutout the window reports; answers the surface's frame padding "l,t,r,b". */
    public static String insets(int left, int top, int right, int bottom, int cutoutTop)
            throws ReflectiveOperationException {
        View frame = (View) field("frame");
        frame.dispatchApplyWindowInsets(
                new WindowInsets(Insets.of(left, top, right, bottom), Insets.of(0, cutoutTop, 0, 0)));
        return frame.getPaddingLeft() + "," + frame.getPaddingTop() + "," + frame.getPaddingRight() + ","
                + frame.getPaddingBottom();
    }

    public static void background() throws ReflectiveOperationException {
        lifecycle("onPause");
    }

    public static void foreground() throws ReflectiveOperationException {
        lifecycle("onResume");
    }

    /** The game asked to quit: the activity finishes and the system pauses it. */
    public static void quitAndPause() throws ReflectiveOperationException {
        activity.quit();
        lifecycle("onPause");
    }

    /** The system destroys the finished activity; answers when the process was ended. */
    public static String destroy() throws ReflectiveOperationException {
        lifecycle("onDestroy");
        return processEnd;
    }

    private static Object field(String name) throws ReflectiveOperationException {
        Field field = BlockriseActivity.class.getDeclaredField(name);
        field.setAccessible(true);
        return field.get(activity);
    }

    // The system calls the activity's protected lifecycle methods; so does this, by reflection.
    // They run on the UI thread, where the stand-ins report disk work.
    private static void lifecycle(String name, Class<?> parameter, Object argument)
            throws ReflectiveOperationException {
        Method method = Activity.class.getDeclaredMethod(name, parameter);
        method.setAccessible(true);
        Context.runningOnUiThread(true);
        try {
            method.invoke(activity, argument);
        } finally {
            Context.runningOnUiThread(false);
        }
    }

    private static void lifecycle(String name) throws ReflectiveOperationException {
        Method method = Activity.class.getDeclaredMethod(name);
        method.setAccessible(true);
        Context.runningOnUiThread(true);
        try {
            method.invoke(activity);
        } finally {
            Context.runningOnUiThread(false);
        }
    }
}
