package android.view;

import org.blockrise.test.Calls;

/** Stand-in: records how the activity lays its window out. */
public class Window {
    public void setDecorFitsSystemWindows(boolean fits) {
        Calls.add("Window.setDecorFitsSystemWindows " + fits);
    }
}
