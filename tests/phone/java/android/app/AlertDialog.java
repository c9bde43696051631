package android.app;

import android.content.Context;
import android.content.DialogInterface;
import org.blockrise.test.Calls;

/** Stand-in: the dialog shown last can be answered by a test; shows and dismissals are recorded. */
public class AlertDialog implements DialogInterface {
    private static AlertDialog shown;

    private final DialogInterface.OnClickListener positive;
    private final DialogInterface.OnClickListener negative;

    AlertDialog(DialogInterface.OnClickListener positive, DialogInterface.OnClickListener negative) {
        this.positive = positive;
        this.negative = negative;
    }

    /** Presses the positive or the negative button of the dialog shown last. */
    public static void answerLast(boolean positiveButton) {
        DialogInterface.OnClickListener listener = positiveButton ? shown.positive : shown.negative;
        shown = null;
        if (listener != null) {
            listener.onClick(null, 0);
        }
    }

    /** Whether a dialog is up (shown, not answered or dismissed). */
    public static boolean isAnyShowing() {
        return shown != null;
    }

    @Override
    public void dismiss() {
        Calls.add("AlertDialog.dismiss");
        if (shown == this) {
            shown = null;
        }
    }

    public static class Builder {
        private DialogInterface.OnClickListener positive;
        private DialogInterface.OnClickListener negative;

        public Builder(Context context) {}

        public Builder setTitle(CharSequence title) {
            return this;
        }

        public Builder setMessage(CharSequence message) {
            return this;
        }

        public Builder setPositiveButton(CharSequence text, DialogInterface.OnClickListener listener) {
            positive = listener;
            return this;
        }

        public Builder setNegativeButton(CharSequence text, DialogInterface.OnClickListener listener) {
            negative = listener;
            return this;
        }

        public Builder setOnCancelListener(DialogInterface.OnCancelListener listener) {
            return this;
        }

        public AlertDialog show() {
            Calls.add("AlertDialog.show");
            shown = new AlertDialog(positive, negative);
            return shown;
        }
    }
}
