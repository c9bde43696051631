package android.pay;

import java.util.ArrayList;
import java.util.List;

/**
 * The game's payment and service class. The game library calls the four
 * static methods on the engine's thread (the renderer's thread); the
 * outcome of a purchase comes back through the native entry points, again
 * on the engine's thread.
 *
 * The platform work itself (the purchase dialog, the pages, quitting) is
 * done by a {@link Host} that the activity installs, so this class needs no
 * platform classes and compiles on its own. The game outlives activities:
 * an answer that comes while no activity is there (one went, the next is
 * not yet created) waits for the next one's engine thread.
 */
public final class PayQuillo {

    /** What the activity does for the payment class. */
    public interface Host {
        /**
         * Shows the purchase dialog for a product on the UI thread; reports
         * the choice once, also when the dialog cannot be shown or goes away
         * with its activity unanswered (then as a failure).
         */
        void showPurchaseDialog(Product product, PurchaseListener listener);
        /** Runs a task on the engine's thread, before its next drawn frame. */
        void runOnEngineThread(Runnable task);
        /** Opens a web page. */
        void openPage(String url);
        /** Shows a short text in a dialog. */
        void showMessage(String title, String text);
        /** Closes the activity and ends the process once the engine's thread has stopped. */
        void quit();
    }

    /** The buyer's answer in the purchase dialog. */
    public interface PurchaseListener {
        void onPurchaseResult(boolean paid);
    }

    /** A product the game can ask for, by its purchase code. */
    public static final class Product {
        public final int code;
        public final String name;
        public final String price;

        Product(int code, String name, String price) {
            this.code = code;
            this.name = name;
            this.price = price;
        }
    }

    private static final Product[] PRODUCTS = {
        new Product(1, "Lightning x1", "0.10"),
        new Product(2, "Hourglass x1", "0.10"),
        new Product(3, "Bomb x1", "0.10"),
        new Product(4, "Board move x1", "0.10"),
        new Product(5, "Lucky pack", "2.00"),
        new Product(6, "Favourable pack", "6.00"),
    };

    static final String MORE_GAMES_URL = "https://blockrise.org/games";
    static final String ABOUT_TITLE = "About Blockrise";
    static final String ABOUT_TEXT = "Blockrise, a block puzzle.";

    private static Host host;
    // Engine-thread work that came while no host was there.
    private static final List<Runnable> waiting = new ArrayList<>();
    // One purchase dialog at a time; a second request while one is open fails.
    private static boolean purchaseOpen;

    private PayQuillo() {}

    /**
     * Called by the activity when it is created (null when it goes away,
     * after it has answered its open purchase). Work that waited for a host
     * goes to the new one's engine thread.
     */
    public static synchronized void setHost(Host newHost) {
        host = newHost;
        if (newHost == null) {
            return;
        }
        for (Runnable task : waiting) {
            newHost.runOnEngineThread(task);
        }
        waiting.clear();
    }

    /** Starts the purchase of the product with the given code. */
    public static void payjni(final int code) {
        final Host h = currentHost();
        final Product product = productFor(code);
        if (h == null || product == null || !beginPurchase()) {
            // payjni runs on the engine's thread already: refuse at once.
            report(code, false);
            return;
        }
        h.showPurchaseDialog(product, new PurchaseListener() {
            private boolean answered;

            @Override
            public void onPurchaseResult(final boolean paid) {
                if (answered) {
                    return;
                }
                answered = true;
                endPurchase();
                runOnEngineThread(new Runnable() {
                    @Override
                    public void run() {
                        report(code, paid);
                    }
                });
            }
        });
    }

    /** Shows the more-games page. */
    public static void platformRequest() {
        Host h = currentHost();
        if (h != null) {
            h.openPage(MORE_GAMES_URL);
        }
    }

    /** Shows the about page. */
    public static void about() {
        Host h = currentHost();
        if (h != null) {
            h.showMessage(ABOUT_TITLE, ABOUT_TEXT);
        }
    }

    /** Quits the game. */
    public static void exitGame() {
        // Only an activity may end the process, after its engine thread has
        // stopped; with none there, no frame runs that could ask.
        Host h = currentHost();
        if (h != null) {
            h.quit();
        }
    }

    /** The platform's own music setting changed (called on any thread). */
    public static void musicSettingChanged(final boolean on) {
        runOnEngineThread(new Runnable() {
            @Override
            public void run() {
                setJniMusic(on);
            }
        });
    }

    static Product productFor(int code) {
        for (Product p : PRODUCTS) {
            if (p.code == code) {
                return p;
            }
        }
        return null;
    }

    private static synchronized Host currentHost() {
        return host;
    }

    // On the current host's engine thread, or on the next host's.
    private static synchronized void runOnEngineThread(Runnable task) {
        if (host != null) {
            host.runOnEngineThread(task);
        } else {
            waiting.add(task);
        }
    }

    private static synchronized boolean beginPurchase() {
        if (purchaseOpen) {
            return false;
        }
        purchaseOpen = true;
        return true;
    }

    private static synchronized void endPurchase() {
        purchaseOpen = false;
    }

    private static void report(int code, boolean paid) {
        if (paid) {
            payOK(code);
        } else {
            payFail(code);
        }
    }

    private static native void payOK(int code);
    private static native void payFail(int code);
    private static native void setJniMusic(boolean on);
}
