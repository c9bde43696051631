package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.util.ArrayList;
import java.util.List;
import org.blockrise.test.Calls;

/**
 * Stand-in: the members the app's activity uses. A test plays the system:
 * it calls the lifecycle methods, says whether a configuration change is
 * under way, and presses back through invokeBack.
 */
public class Activity extends Context {
    private final List<OnBackInvokedCallback> backCallbacks = new ArrayList<>();
    private final Window window = new Window();
    private boolean finishing;
    private boolean destroyed;
    private boolean changingConfigurations;

    protected void onCreate(Bundle state) {}

    protected void onPause() {}

    protected void onResume() {}

    protected void onDestroy() {
        destroyed = true;
    }

    public void setContentView(View view) {}

    public Window getWindow() {
        return window;
    }

    public void runOnUiThread(Runnable task) {
        task.run();
    }

    public void finish() {
        finishing = true;
        Calls.add("Activity.finish");
    }

    public void finishAndRemoveTask() {
        finishing = true;
        Calls.add("Activity.finishAndRemoveTask");
    }

    public boolean isFinishing() {
        return finishing;
    }

    public boolean isDestroyed() {
        return destroyed;
    }

    public boolean isChangingConfigurations() {
        return changingConfigurations;
    }

    public void setVolumeControlStream(int streamType) {
        Calls.add("Activity.setVolumeControlStream " + streamType);
    }

    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return false;
    }

    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
        return new OnBackInvokedDispatcher() {
            @Override
            public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
                backCallbacks.add(callback);
            }

            @Override
            public void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
                backCallbacks.remove(callback);
            }
        };
    }

    /** Stand-in only: the system is about to recreate the activity for a configuration change. */
    public void setChangingConfigurations(boolean changing) {
        changingConfigurations = changing;
    }

    /** Stand-in only: the back gesture or key; false when no callback took it. */
    public boolean invokeBack() {
        if (backCallbacks.isEmpty()) {
            return false;
        }
        backCallbacks.get(backCallbacks.size() - 1).onBackInvoked();
        return true;
    }
}
