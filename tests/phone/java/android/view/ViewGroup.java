package android.view;

import java.util.ArrayList;
import java.util.List;

/** Stand-in: removing a child detaches it from the window. */
public class ViewGroup extends View {
    private final List<View> children = new ArrayList<>();

    public void addView(View child) {
        children.add(child);
    }

    public void removeView(View child) {
        if (children.remove(child)) {
            child.detach();
        }
    }
}
