// The web shell: starts the game in the page's canvas through the plain entry
// points, as every other shell does. The page (page.js) owns the browser's
// side: the canvas's size, the frame loop (one frame per display refresh),
// pointer, key and visibility events and the loading bar; it calls the
// functions exported here. Start-up: the log to the console, the assets from
// the preloaded package, Web Audio, the store and pages, then the settings
// store once the browser's storage answered, then a WebGL 1 context, the
// page's picture worker and app::start. The page loads the main menu's assets
// before it starts and the rest once it runs (blockrise_more_files_arrived).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppEntry.h"
#include "GameApp.h"
#include "GameScene.h"
#include "WebPlatform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/WebAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TreeDump.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/WebStorage.h"
#include "engine/render/PictureDecoder.h"
#include "engine/system/ConsoleLog.h"
#include "engine/system/Log.h"

using namespace eng;

namespace {

const char* const kCanvas = "#canvas";
const char* const kStorageFolder = "/data";
// A browser that does not answer in this time is played in memory.
constexpr int kStorageTimeoutMs = 2000;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
bool contextLost = false;
bool started = false;
bool endTold = false;
// With ?manual=1 the page's test moves the clock: one step per frame it asks for.
bool manualClock = false;
long manualFrames = 0;

EM_JS(int, pageOption, (const char* name), {
    const value = Module.blockriseOptions ? Module.blockriseOptions[UTF8ToString(name)] : undefined;
    return value === undefined ? -1 : (value | 0);
});

EM_JS(void, pageStarted, (int withWebGl), {
    if (Module.onGameStarted) Module.onGameStarted(!!withWebGl);
});

EM_JS(void, pageEnded, (), {
    if (Module.onGameEnded) Module.onGameEnded();
});

// The page's picture worker (page.js, picture-worker.js). Null when it
// started; else why not, in memory the caller frees.
EM_JS(char*, pageStartPictureWorker, (), {
    const why = Module.blockriseStartPictureWorker ? Module.blockriseStartPictureWorker() : "the page has none";
    if (!why) return 0;
    const size = lengthBytesUTF8(why) + 1;
    const text = _malloc(size);
    stringToUTF8(why, text, size);
    return text;
});

EM_JS(int, pagePostPicture, (int ticket, const char* path, int width, int height), {
    return Module.blockrisePostPicture ? Module.blockrisePostPicture(ticket, UTF8ToString(path), width, height) : 0;
});

// Pictures go to the page's worker; its answers come back between frames
// (blockrise_picture_arrived), so no frame decodes one.
class PageWorker : public OutsideDecoder {
public:
    bool post(long ticket, const std::string& file, int width, int height) override {
        return pagePostPicture(static_cast<int>(ticket), AssetFiles::fullPath(file).c_str(), width, height) == 1;
    }
};

PageWorker pageWorker;
WebAudio* webAudio = nullptr;  // owned by the audio engine
std::vector<uint8_t> answerRoom;  // the worker's pixels, copied in by the page a piece at a time

void startPictureDecoding() {
    char* trouble = pageStartPictureWorker();
    if (!trouble) {
        PictureDecoder::shared().decodeOutside(pageWorker);
        return;
    }
    // Decoded on the page instead, a slice a frame: no threads here.
    logWarning("WebShell: no picture worker (%s); pictures are decoded on the page, a slice a frame", trouble);
    std::free(trouble);
    PictureDecoder::shared().setMode(PictureDecoder::Mode::Slices);
}

void canvasSize(int& width, int& height) {
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    if (width <= 0 || height <= 0) {
        width = static_cast<int>(GameApp::kDesignWidth);
        height = static_cast<int>(GameApp::kDesignHeight);
    }
}

bool makeContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    // The page's test reads the canvas back between frames.
    attributes.preserveDrawingBuffer = pageOption("readback") == 1;
    context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return false;
    emscripten_webgl_make_context_current(context);
    return true;
}

std::string savedFolder() { return std::string(kStorageFolder) + "/" + GameApp::kDataFolder; }

void startGame(WebStorage::Outcome outcome) {
    // The folder the browser filled; else one that lives in memory only.
    SettingsStore::shared().open(WebStorage::read(outcome) ? savedFolder() : std::string("/memory/") + GameApp::kDataFolder);
    WebStorage::persist();  // a damaged store the settings set aside is kept aside there too
    if (!makeContext()) {
        logError("WebShell: this browser gives no WebGL context");
        pageStarted(0);
        return;
    }
    const int seed = pageOption("seed");
    if (seed >= 0) srand48(seed);
    manualClock = pageOption("manual") == 1;
    if (manualClock) {
        app::useClock([] { return static_cast<double>(manualFrames) * Director::shared().getAnimationInterval(); });
    }
    // A new screen's pictures are decoded ahead and uploaded before it shows;
    // the canvas keeps its last picture meanwhile.
    startPictureDecoding();
    Director::shared().holdFramesForPictures(Director::PictureHold::LeaveUndrawn);
    int width = 0, height = 0;
    canvasSize(width, height);
    app::start(width, height);
    started = true;
    pageStarted(1);
}

}  // namespace

extern "C" {

// One frame per display refresh: app::frame runs the steps the clock says
// are due. 1 when the frame was drawn (not held for a new screen's pictures).
EMSCRIPTEN_KEEPALIVE int blockrise_frame() {
    if (!started || contextLost || endTold) return 0;
    app::frame();
    if (manualClock) ++manualFrames;
    if (Director::shared().hasEnded()) {
        endTold = true;  // the quit question was answered yes
        pageEnded();
        return 0;
    }
    return Director::shared().drewLastFrame() ? 1 : 0;
}

// Frames on demand, for the page's test: with ?manual=1 each is one step.
// A frame that waits for a new screen's pictures runs none, and their
// answers come between tasks: it ends the call. Returns the frames that did
// not wait, so the test asks again for the rest once the page had its turn.
EMSCRIPTEN_KEEPALIVE int blockrise_frames(int count) {
    int done = 0;
    while (done < count) {
        const bool waits = started && !contextLost && Director::shared().isWaitingForPictures();
        blockrise_frame();
        if (waits) break;
        ++done;
    }
    return done;
}

// 1 while the last picture is held for a new screen: no step runs and a
// touch that begins is dropped (the page's test waits for it to end).
EMSCRIPTEN_KEEPALIVE int blockrise_waiting_for_pictures() {
    return started && Director::shared().isWaitingForPictures() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void blockrise_resize(int width, int height) {
    if (started) app::resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void blockrise_touch(int action, float x, float y) {
    if (started) app::touch(action, x, y);
}

EMSCRIPTEN_KEEPALIVE void blockrise_back() {
    if (started) app::back();
}

EMSCRIPTEN_KEEPALIVE void blockrise_pause() {
    if (started) app::pause();
}

EMSCRIPTEN_KEEPALIVE void blockrise_resume() {
    if (started) app::resume();
}

EMSCRIPTEN_KEEPALIVE void blockrise_context_lost() { contextLost = true; }

// The browser gave the context back, empty: the renderer makes its shader,
// buffers and every texture again, as after the phone's context rebuild.
EMSCRIPTEN_KEEPALIVE void blockrise_context_restored() {
    contextLost = false;
    if (!started) return;
    emscripten_webgl_make_context_current(context);
    int width = 0, height = 0;
    canvasSize(width, height);
    app::start(width, height);
}

// Room in the heap for the next piece of a picture from the worker (`bytes`
// at `offset` of `size`), which the page copies in; the first piece makes
// room for the whole picture, each clears only its own part. Null for a piece
// out of order.
EMSCRIPTEN_KEEPALIVE uint8_t* blockrise_picture_piece(int size, int offset, int bytes) {
    if (size <= 0 || offset < 0 || bytes <= 0) return nullptr;
    if (offset == 0) {
        answerRoom.clear();
        answerRoom.reserve(static_cast<std::size_t>(size));
    }
    const auto from = static_cast<std::size_t>(offset);
    if (from != answerRoom.size() || from + static_cast<std::size_t>(bytes) > answerRoom.capacity()) return nullptr;
    answerRoom.resize(from + static_cast<std::size_t>(bytes));  // within the room: nothing moves
    return answerRoom.data() + from;
}

// The worker's answer to a picture: 1 when its pixels were used (0: it was
// decoded here meanwhile, or the answer is no use).
EMSCRIPTEN_KEEPALIVE int blockrise_picture_arrived(int ticket, int decoded) {
    std::vector<uint8_t> rgba;
    rgba.swap(answerRoom);
    return PictureDecoder::shared().arrive(ticket, std::move(rgba), decoded != 0) ? 1 : 0;
}

// The picture worker stopped working: its pictures are decoded here from now on.
EMSCRIPTEN_KEEPALIVE void blockrise_pictures_failed(const char* why) {
    PictureDecoder::shared().outsideFailed(why ? why : "");
}

// Whether a level-play scene runs: there the browser's back is the game's back key.
EMSCRIPTEN_KEEPALIVE int blockrise_in_level() {
    return started && dynamic_cast<GameScene*>(Director::shared().getRunningScene()) != nullptr;
}

// The rest of the assets are in the game's files (more-files.js).
EMSCRIPTEN_KEEPALIVE void blockrise_more_files_arrived() {
    if (webAudio) webAudio->filesArrived();
}

// The running scene and the overlay as JSON, for the page's test.
EMSCRIPTEN_KEEPALIVE const char* blockrise_dump() {
    static std::string json;
    Director& director = Director::shared();
    Scene* scene = director.getRunningScene();
    Node* overlay = director.getOverlay();
    json = std::string("{\"scene\":") + (scene ? dumpTree(*scene) : "null") +
           ",\"overlay\":" + (overlay ? dumpTree(*overlay) : "null") + "}";
    return json.c_str();
}

}  // extern "C"

int main() {
    ConsoleLog::install(pageOption("log") == 1);
    AssetFiles::setRoot("/assets");
    auto audio = std::make_unique<WebAudio>();
    webAudio = audio.get();
    // Most sounds come with the rest of the assets, after the main menu.
    webAudio->expectFilesLater();
    AudioEngine::installBackend(std::move(audio));
    WebPlatform::install();
    SettingsStore::shared().setAfterWrite([] { WebStorage::persist(); });
    WebStorage::open(savedFolder(), kStorageTimeoutMs, startGame);
    return 0;
}
