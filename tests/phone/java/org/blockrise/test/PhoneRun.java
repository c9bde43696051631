package org.blockrise.test;

import android.app.Activity;
import android.app.AlertDialog;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import org.blockrise.game.BlockriseActivity;

/**
 * Plays the phone's part for a whole-app run: the activity as the system
 * starts it, its surface, frames, a touch, the back key, background and
 * foreground. Everything runs on the caller's thread.
 */
public final class PhoneRun {
    private static BlockriseActivity activity;
    private static GLSurfaceView view;

    private PhoneRun() {}

    public static void start(int width, int height) throws ReflectiveOperationException {
        activity = new BlockriseActivity();
        lifecycle("onCreate", Bundle.class, null);
        lifecycle("onResume");
        Field field = BlockriseActivity.class.getDeclaredField("view");
        field.setAccessible(true);
        view = (GLSurfaceView) field.get(activity);
        view.surfaceReady(width, height);
    }

    public static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            view.drawFrame();
        }
    }

    public static void touch(int action, float x, float y) {
        activity.onTouchEvent(MotionEvent.obtain(0, 0, action, x, y, 0));
    }

    public static void back() {
        activity.onKeyDown(KeyEvent.KEYCODE_BACK, new KeyEvent());
    }

    /** The buyer answers the purchase dialog that the activity shows. */
    public static void answerPurchase(boolean pay) {
        AlertDialog.answerLast(pay);
    }

    public static void background() throws ReflectiveOperationException {
        lifecycle("onPause");
    }

    public static void foreground() throws ReflectiveOperationException {
        lifecycle("onResume");
    }

    // The system calls the activity's protected lifecycle methods; so does this, by reflection.
    private static void lifecycle(String name, Class<?> parameter, Object argument)
            throws ReflectiveOperationException {
        Method method = Activity.class.getDeclaredMethod(name, parameter);
        method.setAccessible(true);
        method.invoke(activity, argument);
    }

    private static void lifecycle(String name) throws ReflectiveOperationException {
        Method method = Activity.class.getDeclaredMethod(name);
        method.setAccessible(true);
        method.invoke(activity);
    }
}
