package android.util;

import org.blockrise.test.Calls;

/** Stand-in: the phone's log, recorded. */
public final class Log {
    private Log() {}

    public static int w(String tag, String message) {
        Calls.add("Log.w " + tag + " " + message);
        return 0;
    }
}
