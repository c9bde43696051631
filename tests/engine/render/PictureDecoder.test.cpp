// Pictures decoded ahead: on the worker or in slices on the engine thread,
// the pixels that reach a texture are those its file gives; a screen built
// with new pictures is drawn only once they are in memory and uploaded (the
// frames wait, and never for long), and a draw that cannot wait still gets
// them. Handed to an outside decoder (the web page's worker), answers come
// back in any order, late, broken or not at all, and each picture still
// ends up with its own pixels.
#include "engine/render/PictureDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TempAssetRoot.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/system/Log.h"
#include "support/FileText.h"

using namespace eng;
using testing_support::Rgba;
using testing_support::TempAssetRoot;

namespace {

// Each picture its own colour, so a mix-up shows.
Rgba colourOf(int i) { return {static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 30 * i), 7, 255}; }

// Counts what it is asked: which textures it prepared, and whether each
// texture it drew had its copy made (prepared) before it was drawn.
class CountingRenderer : public NullRenderer {
public:
    void beginFrame() override {
        NullRenderer::beginFrame();
        ++frames;
    }
    // A draw sends what is not sent yet, as the GL renderer does.
    void drawTexture(Texture& t, const Rect& r, const Affine& a, Size s, Color3 c, uint8_t o) override {
        NullRenderer::drawTexture(t, r, a, s, c, o);
        if (!wasPrepared(t)) ++drawnUnprepared;
        send(t);
    }
    bool prepare(Texture& t) override {
        EXPECT_TRUE(t.pixelsInMemory()) << t.name();
        prepared.push_back(&t);
        send(t);
        return true;
    }
    static void send(Texture& t) {
        static int sent;
        if (t.backendHandle()) return;
        t.rgba();
        t.setBackendHandle(&sent, [](void*) {});
    }
    bool wasPrepared(const Texture& t) const {
        for (const Texture* p : prepared) {
            if (p == &t) return true;
        }
        return false;
    }
    int frames = 0;
    int drawnUnprepared = 0;
    std::vector<const Texture*> prepared;
};

class DecoderFixture : public ::testing::Test {
protected:
    void start(PictureDecoder::Mode mode) {
        TextureCache::shared().clear();
        for (int i = 0; i < kPictures; ++i) {
            std::vector<Rgba> pixels(static_cast<std::size_t>(kSide * kSide), colourOf(i));
            ASSERT_TRUE(root_.writePng(name(i), kSide, kSide, pixels));
        }
        Director::shared().reset();
        Director::shared().setRenderer(&renderer_);
        PictureDecoder::shared().setMode(mode);
    }
    void TearDown() override {
        PictureDecoder::shared().setMode(PictureDecoder::Mode::Off);
        Director::shared().holdFramesForPictures(Director::PictureHold::Off);
        Director::shared().setRenderer(nullptr);
        Director::shared().reset();
        ReleasePool::shared().drain();
        TextureCache::shared().clear();
    }

    // A first screen (with nothing to decode) is up: the first screen is
    // drawn at once, a new one after it waits for its pictures.
    static void showAFirstScreen() {
        Director::shared().runWithScene(Scene::create());
        Director::shared().mainLoop();
        ASSERT_TRUE(Director::shared().drewLastFrame());
    }

    static std::string name(int i) { return "pics/p" + std::to_string(i) + ".png"; }
    static Rgba firstPixel(const Texture& t) {
        const uint8_t* p = t.rgba().data();
        return {p[0], p[1], p[2], p[3]};
    }
    // Collects until nothing is on its way (a worker needs real time).
    static void collectAll() {
        for (int i = 0; i < 2000 && PictureDecoder::shared().busy(); ++i) {
            PictureDecoder::shared().collect(4.0);
            while (PictureDecoder::shared().nextArrived()) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static constexpr int kPictures = 6;
    static constexpr int kSide = 64;
    TempAssetRoot root_;
    CountingRenderer renderer_;
};

class PictureDecoderTest : public DecoderFixture, public ::testing::WithParamInterface<PictureDecoder::Mode> {
protected:
    void SetUp() override { start(GetParam()); }
};

TEST_P(PictureDecoderTest, EveryLoadedPictureArrivesWithItsOwnPixels) {
    std::vector<Texture*> textures;
    for (int i = 0; i < kPictures; ++i) textures.push_back(TextureCache::shared().get(name(i)));
    EXPECT_TRUE(PictureDecoder::shared().busy());
    std::vector<Texture*> arrived;
    for (int round = 0; round < 2000 && PictureDecoder::shared().busy(); ++round) {
        PictureDecoder::shared().collect(4.0);
        while (Texture* t = PictureDecoder::shared().nextArrived()) arrived.push_back(t);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(PictureDecoder::shared().busy());
    EXPECT_EQ(arrived.size(), textures.size());  // each once
    for (int i = 0; i < kPictures; ++i) {
        ASSERT_TRUE(textures[i]->pixelsInMemory()) << i;
        EXPECT_EQ(firstPixel(*textures[i]), colourOf(i)) << i;
    }
}

TEST_P(PictureDecoderTest, ADrawThatCannotWaitGetsThePixelsAtOnce) {
    std::vector<Texture*> textures;
    for (int i = 0; i < kPictures; ++i) textures.push_back(TextureCache::shared().get(name(i)));
    // The last one asked for is the furthest from done: asked for now, it is decoded now.
    EXPECT_EQ(firstPixel(*textures.back()), colourOf(kPictures - 1));
    collectAll();
    for (int i = 0; i < kPictures; ++i) EXPECT_EQ(firstPixel(*textures[i]), colourOf(i)) << i;
}

TEST_P(PictureDecoderTest, ANewScreenIsDrawnOnlyOnceItsPicturesAreUploaded) {
    Director& director = Director::shared();
    director.holdFramesForPictures(Director::PictureHold::LeaveUndrawn);
    showAFirstScreen();
    const int framesBefore = renderer_.frames;
    Scene* screen = Scene::create();
    for (int i = 0; i < kPictures; ++i) screen->addChild(Sprite::create(name(i)));
    director.runWithScene(screen);
    int held = 0;
    for (int frame = 0; frame < 600 && (frame == 0 || !director.drewLastFrame()); ++frame) {
        director.mainLoop();
        if (!director.drewLastFrame()) ++held;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(director.drewLastFrame());
    // One upload a frame: at least as many frames waited as there are pictures.
    EXPECT_GE(held, kPictures - 1);
    EXPECT_LE(held, Director::kMostHeldFrames);
    EXPECT_EQ(renderer_.prepared.size(), static_cast<std::size_t>(kPictures));
    EXPECT_EQ(renderer_.drawnUnprepared, 0);
    EXPECT_EQ(renderer_.frames - framesBefore, 1);
}

// There is no picture before the first screen to hold up: it is drawn on
// the first frame, every picture in it decoded (here or by the worker) and
// sent whole, and no picture is left on its way after it.
TEST_P(PictureDecoderTest, TheFirstScreenIsDrawnOnTheFirstFrameWithEveryPicture) {
    Director& director = Director::shared();
    director.holdFramesForPictures(Director::PictureHold::LeaveUndrawn);
    Scene* screen = Scene::create();
    for (int i = 0; i < kPictures; ++i) screen->addChild(Sprite::create(name(i)));
    director.runWithScene(screen);
    director.mainLoop();
    ASSERT_TRUE(director.drewLastFrame());
    EXPECT_FALSE(director.isWaitingForPictures());
    EXPECT_EQ(renderer_.drawsLastFrame(), kPictures);
    for (int i = 0; i < kPictures; ++i) {
        Texture* texture = TextureCache::shared().get(name(i));
        ASSERT_NE(texture->backendHandle(), nullptr) << i << " was not sent";
        EXPECT_EQ(firstPixel(*texture), colourOf(i)) << i;
    }
    collectAll();
    EXPECT_FALSE(PictureDecoder::shared().busy());
}

TEST_P(PictureDecoderTest, FramesWaitNoLongerThanTheirLimit) {
    Director& director = Director::shared();
    director.holdFramesForPictures(Director::PictureHold::LeaveUndrawn);
    showAFirstScreen();
    // More pictures than frames may wait: the screen shows when the limit is up.
    Scene* screen = Scene::create();
    for (int i = 0; i < kPictures; ++i) screen->addChild(Sprite::create(name(i)));
    for (int i = 0; i < Director::kMostHeldFrames; ++i) {
        const std::string more = "pics/more" + std::to_string(i) + ".png";
        ASSERT_TRUE(root_.writePng(more, 2, 2, std::vector<Rgba>(4, colourOf(1))));
        screen->addChild(Sprite::create(more));
    }
    director.runWithScene(screen);
    for (int i = 0; i < Director::kMostHeldFrames; ++i) {
        director.mainLoop();
        EXPECT_FALSE(director.drewLastFrame()) << i;
    }
    director.mainLoop();
    EXPECT_TRUE(director.drewLastFrame());
    // What that frame drew is with the renderer: no later frame waits for it.
    for (int i = 0; i < 3; ++i) {
        director.mainLoop();
        EXPECT_TRUE(director.drewLastFrame()) << i;
    }
}

// A PNG whose header is whole but whose pixels are not: it fails to decode
// wherever it is decoded, arrives blank with its one log line, and the worker
// thread leaves nothing of the decoder's own behind when it ends (the
// sanitizers' leak check sees to that).
TEST_P(PictureDecoderTest, APictureThatFailsToDecodeArrivesBlankAndTheThreadEndsClean) {
    const std::string broken = "pics/broken.png";
    ASSERT_TRUE(root_.writePng(broken, kSide, kSide, std::vector<Rgba>(kSide * kSide, colourOf(2))));
    std::string bytes = fileText(root_.path(broken));
    ASSERT_GT(bytes.size(), 45u);
    std::fill(bytes.begin() + 33, bytes.end() - 12, '\x5a');  // the IHDR and IEND chunks stay
    root_.writeText(broken, bytes);
    Log::startCapture();
    Texture* texture = TextureCache::shared().get(broken);
    ASSERT_NE(texture, nullptr);
    collectAll();
    PictureDecoder::shared().setMode(PictureDecoder::Mode::Off);
    EXPECT_TRUE(texture->rgba().empty());
    EXPECT_NE(Log::stopCapture().find("Texture: cannot decode \"pics/broken.png\"; drawn transparent"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureDecoderTest,
                         ::testing::Values(PictureDecoder::Mode::Worker, PictureDecoder::Mode::Slices),
                         [](const auto& info) {
                             return info.param == PictureDecoder::Mode::Worker ? std::string("Worker")
                                                                               : std::string("Slices");
                         });

// Keeps what it is given and answers only when the test says so.
class HeldOutside : public OutsideDecoder {
public:
    struct Posted {
        long ticket;
        std::string file;
        int width;
        int height;
    };
    bool post(long ticket, const std::string& file, int width, int height) override {
        if (refuse) return false;
        jobs.push_back({ticket, file, width, height});
        return true;
    }
    // The answer the page's worker gives: the file decoded as the engine decodes it.
    bool answer(const Posted& job) {
        std::vector<uint8_t> rgba;
        const bool ok = Texture::decodeFile(job.file, job.width, job.height, rgba);
        return PictureDecoder::shared().arrive(job.ticket, std::move(rgba), ok);
    }
    // The job of an asset (the desktop posts its whole path).
    const Posted* job(const std::string& asset) const {
        for (const Posted& p : jobs) {
            if (p.file.size() >= asset.size() &&
                p.file.compare(p.file.size() - asset.size(), asset.size(), asset) == 0) {
                return &p;
            }
        }
        return nullptr;
    }
    bool refuse = false;
    std::vector<Posted> jobs;
};

class PictureDecoderOutsideTest : public DecoderFixture {
protected:
    void SetUp() override {
        start(PictureDecoder::Mode::Off);
        PictureDecoder::shared().decodeOutside(outside_);
    }
    std::vector<Texture*> loadAll() {
        std::vector<Texture*> textures;
        for (int i = 0; i < kPictures; ++i) textures.push_back(TextureCache::shared().get(name(i)));
        return textures;
    }
    HeldOutside outside_;
};

TEST_F(PictureDecoderOutsideTest, PostedPicturesArriveInAnyOrderWithTheirOwnPixels) {
    std::vector<Texture*> textures = loadAll();
    ASSERT_EQ(PictureDecoder::shared().mode(), PictureDecoder::Mode::Outside);
    ASSERT_EQ(outside_.jobs.size(), textures.size());
    // Nothing is decoded on this thread while the answers are out.
    PictureDecoder::shared().collect(100.0);
    EXPECT_EQ(PictureDecoder::shared().nextArrived(), nullptr);
    for (Texture* t : textures) EXPECT_FALSE(t->pixelsInMemory()) << t->name();
    std::vector<Texture*> arrived;
    for (auto job = outside_.jobs.rbegin(); job != outside_.jobs.rend(); ++job) {
        EXPECT_TRUE(PictureDecoder::shared().busy());
        EXPECT_TRUE(outside_.answer(*job)) << job->file;
        PictureDecoder::shared().collect(4.0);
        while (Texture* t = PictureDecoder::shared().nextArrived()) arrived.push_back(t);
    }
    EXPECT_FALSE(PictureDecoder::shared().busy());
    EXPECT_EQ(arrived.size(), textures.size());
    for (int i = 0; i < kPictures; ++i) {
        ASSERT_TRUE(textures[i]->pixelsInMemory()) << i;
        EXPECT_EQ(firstPixel(*textures[i]), colourOf(i)) << i;
    }
    // Each answer counts once.
    EXPECT_FALSE(outside_.answer(outside_.jobs.front()));
}

TEST_F(PictureDecoderOutsideTest, ANewScreenWaitsForTheAnswers) {
    Director& director = Director::shared();
    director.holdFramesForPictures(Director::PictureHold::LeaveUndrawn);
    showAFirstScreen();
    Scene* screen = Scene::create();
    for (int i = 0; i < kPictures; ++i) screen->addChild(Sprite::create(name(i)));
    director.runWithScene(screen);
    for (int frame = 0; frame < 10; ++frame) {
        director.mainLoop();
        ASSERT_FALSE(director.drewLastFrame()) << frame;
    }
    for (const HeldOutside::Posted& job : outside_.jobs) outside_.answer(job);
    for (int frame = 0; frame <= kPictures && !director.drewLastFrame(); ++frame) director.mainLoop();
    EXPECT_TRUE(director.drewLastFrame());
    EXPECT_EQ(renderer_.prepared.size(), static_cast<std::size_t>(kPictures));
    EXPECT_EQ(renderer_.drawnUnprepared, 0);
}

TEST_F(PictureDecoderOutsideTest, ADrawThatCannotWaitDecodesHereAndTheLateAnswerIsDropped) {
    Texture* t = TextureCache::shared().get(name(3));
    EXPECT_EQ(firstPixel(*t), colourOf(3));
    const HeldOutside::Posted* job = outside_.job(name(3));
    ASSERT_NE(job, nullptr);
    // A late answer, even one with other pixels, changes nothing.
    std::vector<uint8_t> other(static_cast<std::size_t>(kSide * kSide) * 4, 1);
    EXPECT_FALSE(PictureDecoder::shared().arrive(job->ticket, std::move(other), true));
    EXPECT_EQ(firstPixel(*t), colourOf(3));
    EXPECT_FALSE(PictureDecoder::shared().busy());
    EXPECT_FALSE(PictureDecoder::shared().arrive(9999, {}, false));  // never posted
}

// An answer that says the file did not decode makes the picture blank, as a
// failed decode here does; one that is not whole is not trusted: the picture
// is decoded here instead.
TEST_F(PictureDecoderOutsideTest, FailedAndBrokenAnswers) {
    struct Case {
        const char* what;
        std::size_t bytes;
        bool decoded;
        bool taken;
        bool blank;
    };
    const std::size_t whole = static_cast<std::size_t>(kSide * kSide) * 4;
    const Case cases[] = {
        {"not decoded", 0, false, true, true},
        {"short", whole - 4, true, false, false},
        {"long", whole + 4, true, false, false},
        {"empty", 0, true, false, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        Texture* t = TextureCache::shared().get(name(i));
        const HeldOutside::Posted* job = outside_.job(name(i));
        ASSERT_NE(job, nullptr) << c.what;
        Log::startCapture();
        EXPECT_EQ(PictureDecoder::shared().arrive(job->ticket, std::vector<uint8_t>(c.bytes, 9), c.decoded), c.taken)
            << c.what;
        collectAll();
        const std::string logged = Log::stopCapture();
        EXPECT_FALSE(logged.empty()) << c.what;
        ASSERT_TRUE(t->pixelsInMemory()) << c.what;
        EXPECT_EQ(t->isBlank(), c.blank) << c.what;
        if (!c.blank) {
            EXPECT_EQ(firstPixel(*t), colourOf(i)) << c.what;
        }
        ++i;
    }
}

TEST_F(PictureDecoderOutsideTest, WhenTheOutsideFailsItsUnansweredPicturesAreDecodedHere) {
    std::vector<Texture*> textures = loadAll();
    outside_.answer(outside_.jobs[0]);
    outside_.answer(outside_.jobs[1]);
    Log::startCapture();
    PictureDecoder::shared().outsideFailed("the worker's script did not load");
    const std::string logged = Log::stopCapture();
    EXPECT_NE(logged.find("the worker's script did not load"), std::string::npos) << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_EQ(PictureDecoder::shared().mode(), PictureDecoder::Mode::Slices);
    // What the failed decoder still sends is not waited for any more.
    EXPECT_FALSE(outside_.answer(outside_.jobs[2]));
    collectAll();
    EXPECT_FALSE(PictureDecoder::shared().busy());
    for (int i = 0; i < kPictures; ++i) EXPECT_EQ(firstPixel(*textures[i]), colourOf(i)) << i;
}

TEST_F(PictureDecoderOutsideTest, AnOutsideThatRefusesAJobHandsOverToSlices) {
    outside_.refuse = true;
    Log::startCapture();
    std::vector<Texture*> textures = loadAll();
    const std::string logged = Log::stopCapture();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_EQ(PictureDecoder::shared().mode(), PictureDecoder::Mode::Slices);
    collectAll();
    for (int i = 0; i < kPictures; ++i) EXPECT_EQ(firstPixel(*textures[i]), colourOf(i)) << i;
    EXPECT_TRUE(outside_.jobs.empty());
}

// Off (headless runs, tests): nothing is decoded ahead, no frame waits.
TEST(PictureDecoderOff, PicturesAreDecodedOnFirstUseAndFramesNeverWait) {
    TempAssetRoot root;
    TextureCache::shared().clear();
    ASSERT_TRUE(root.writePng("pics/one.png", 2, 2, std::vector<Rgba>(4, colourOf(2))));
    NullRenderer renderer;
    Director& director = Director::shared();
    director.reset();
    director.setRenderer(&renderer);
    director.holdFramesForPictures(Director::PictureHold::LeaveUndrawn);
    Texture* t = TextureCache::shared().get("pics/one.png");
    EXPECT_FALSE(PictureDecoder::shared().busy());
    EXPECT_FALSE(t->pixelsInMemory());
    director.runWithScene(Scene::create());
    director.mainLoop();
    EXPECT_TRUE(director.drewLastFrame());
    EXPECT_EQ(t->rgba()[0], colourOf(2).r);
    director.holdFramesForPictures(Director::PictureHold::Off);
    director.setRenderer(nullptr);
    director.reset();
    TextureCache::shared().clear();
}

}  // namespace
