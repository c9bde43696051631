package android.view;

/**
 * Stand-in: an event made by obtain (one pointer, id 0) or by pointers
 * (several, for the second-finger cases).
 */
public class MotionEvent {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    private final int action;
    private final int actionIndex;
    private final int[] ids;
    private final float[] xs;
    private final float[] ys;

    private MotionEvent(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        this.action = action;
        this.actionIndex = actionIndex;
        this.ids = ids;
        this.xs = xs;
        this.ys = ys;
    }

    public static MotionEvent obtain(long downTime, long eventTime, int action, float x, float y, int metaState) {
        return new MotionEvent(action, 0, new int[] {0}, new float[] {x}, new float[] {y});
    }

    /** Stand-in only: pointer i has id ids[i] at (xs[i], ys[i]); actionIndex is the pointer that went down or up. */
    public static MotionEvent pointers(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        return new MotionEvent(action, actionIndex, ids, xs, ys);
    }

    public int getActionMasked() {
        return action;
    }

    public int getActionIndex() {
        return actionIndex;
    }

    public int getPointerCount() {
        return ids.length;
    }

    public int getPointerId(int index) {
        return ids[index];
    }

    public int findPointerIndex(int id) {
        for (int i = 0; i < ids.length; ++i) {
            if (ids[i] == id) {
                return i;
            }
        }
        return -1;
    }

    public float getX(int index) {
        return xs[index];
    }

    public float getY(int index) {
        return ys[index];
    }

    public float getX() {
        return xs[0];
    }

    public float getY() {
        return ys[0];
    }
}
