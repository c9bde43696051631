package android.widget;

import android.content.Context;
import android.view.ViewGroup;

/** Stand-in. */
public class FrameLayout extends ViewGroup {
    public FrameLayout(Context context) {}
}
