package android.view;

/**
 * Stand-in: padding, the insets listener and the touch listener. A test
 * plays the system's part with dispatchApplyWindowInsets and
 * dispatchTouchEvent; a parent's removeView detaches it.
 */
public class View {
    public interface OnApplyWindowInsetsListener {
        WindowInsets onApplyWindowInsets(View view, WindowInsets insets);
    }

    public interface OnTouchListener {
        boolean onTouch(View view, MotionEvent event);
    }

    private int paddingLeft;
    private int paddingTop;
    private int paddingRight;
    private int paddingBottom;
    private OnApplyWindowInsetsListener insetsListener;
    private OnTouchListener touchListener;

    public void setPadding(int left, int top, int right, int bottom) {
        paddingLeft = left;
        paddingTop = top;
        paddingRight = right;
        paddingBottom = bottom;
    }

    public int getPaddingLeft() {
        return paddingLeft;
    }

    public int getPaddingTop() {
        return paddingTop;
    }

    public int getPaddingRight() {
        return paddingRight;
    }

    public int getPaddingBottom() {
        return paddingBottom;
    }

    public void setBackgroundColor(int color) {}

    public void setOnApplyWindowInsetsListener(OnApplyWindowInsetsListener listener) {
        insetsListener = listener;
    }

    public WindowInsets dispatchApplyWindowInsets(WindowInsets insets) {
        return insetsListener != null ? insetsListener.onApplyWindowInsets(this, insets) : insets;
    }

    public void setOnTouchListener(OnTouchListener listener) {
        touchListener = listener;
    }

    public boolean dispatchTouchEvent(MotionEvent event) {
        return touchListener != null && touchListener.onTouch(this, event);
    }

    protected void onDetachedFromWindow() {}

    /** Stand-in only: what the real parent does when it lets a child go. */
    void detach() {
        onDetachedFromWindow();
    }
}
