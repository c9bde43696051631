package android.net;

/** Stand-in. */
public final class Uri {
    public static Uri parse(String text) {
        return new Uri();
    }
}
