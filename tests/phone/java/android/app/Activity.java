package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;

/** Stand-in: the members the app's activity uses. */
public class Activity extends Context {
    protected void onCreate(Bundle state) {}

    protected void onPause() {}

    protected void onResume() {}

    protected void onDestroy() {}

    public void setContentView(View view) {}

    public void runOnUiThread(Runnable task) {
        task.run();
    }

    public void finish() {}

    public boolean onTouchEvent(MotionEvent event) {
        return false;
    }

    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return false;
    }
}
