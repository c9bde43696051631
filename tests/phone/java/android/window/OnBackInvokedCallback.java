package android.window;

/** Stand-in. */
public interface OnBackInvokedCallback {
    void onBackInvoked();
}
