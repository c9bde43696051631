// The files service on the phone: the game's files come from the app's
// packaged assets (here the stand-in AssetManager over the generated asset
// folder), and every picture and the font decode from them without SDL.
#include "engine/data/PackagedAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "PhoneJava.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/PropertyList.h"
#include "engine/render/Fonts.h"
#include "engine/render/Texture.h"
#include "engine/system/Log.h"

using namespace eng;
using phone_test::inJava;
using phone_test::packageFolder;

namespace {

// Reads straight from the disk and not through AssetFiles, so the comparison has an independent
// source. A file that cannot be opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& path) {
    // A PNG starts with 8 signature bytes, then the length and type of its first chunk, 4 bytes
    // each. The width therefore stands at byte 16 and the height at byte 20, both big-endian.
    const std::string head = fileText(path).substr(16, 8);
    const auto be32 = [&](int at) {
        int v = 0;
        // The bytes 00 00 02 80 give 2 * 256 + 128 = 640. Without the cast a byte of 0x80 or more
        // could be negative as a char and would set the upper bits of v.
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[static_cast<std::size_t>(at + i)]);
        return v;
    };
    return {be32(0), be32(4)};
}

// Puts the package in place as the source of AssetFiles before each test and takes it away
// afterwards. Source and fonts are shared by the whole process, so without the clean-up they would
// carry over into later tests.
class PackagedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No folder to fall back on: everything must come through the package.
        AssetFiles::setRoot("/nonexistent");
        AssetFiles::setSource(std::make_unique<PackagedAssets>());
    }
    void TearDown() override {
        AssetFiles::setSource(nullptr);
        Fonts::shared().closeAll();
    }
};

TEST_F(PackagedAssetsTest, TheGamesFilesAreReadFromThePackage) {
    inJava([](JNIEnv* env) {
        // The folder has to be packaged before the first read, since the source reads what the
        // package holds.
        packageFolder(env, BLOCKRISE_ASSET_DIR);
        EXPECT_TRUE(AssetFiles::exists("tesk_data.xml"));
        EXPECT_EQ(AssetFiles::readText("tesk_data.xml"), fileText(std::string(BLOCKRISE_ASSET_DIR) + "/tesk_data.xml"));
        Dictionary* data = Dictionary::createFromAsset("static_data.plist");
        // Inside a lambda a failed ASSERT returns from the lambda alone, which is enough here to
        // keep the null pointer from being used below.
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->stringForKey("bg_music").empty());
        data->release();

        Log::startCapture();
        EXPECT_FALSE(AssetFiles::exists("nothing.xml"));
        EXPECT_FALSE(AssetFiles::read("nothing.xml"));
        // One line is expected for two failed calls: exists stays silent about a missing file, and
        // read reports it.
        EXPECT_EQ(Log::stopCapture(), "AssetFiles: cannot read \"nothing.xml\" (not in the app's package)\n");
    });
}

TEST_F(PackagedAssetsTest, PicturesAndFontsDecodeFromThePackage) {
    inJava([](JNIEnv* env) {
        packageFolder(env, BLOCKRISE_ASSET_DIR);
        int pictures = 0;
        for (const auto& entry : std::filesystem::directory_iterator(BLOCKRISE_ASSET_DIR)) {
            if (entry.path().extension() != ".png") continue;
            const std::string name = entry.path().filename().string();
            Texture* picture = Texture::loadAsset(name);
            ASSERT_NE(picture, nullptr) << name;
            const auto [w, h] = pngSize(entry.path().string());
            EXPECT_EQ(picture->width(), w) << name;
            EXPECT_EQ(picture->height(), h) << name;
            // Four bytes for each pixel: red, green, blue and alpha.
            EXPECT_EQ(picture->rgba().size(), static_cast<std::size_t>(w * h * 4)) << name;
            picture->release();
            ++pictures;
        }
        // Without this, a folder with no pictures would pass the test.
        EXPECT_GT(pictures, 0);

        const Size size = Fonts::shared().measure("Arial", 32, "Blockrise 42");
        EXPECT_GT(size.width, 100);
        EXPECT_GT(size.height, 30);
        Texture* text = Fonts::shared().render("Arial", 32, "Blockrise 42");
        ASSERT_NE(text, nullptr);
        // The texture has to be as large as measure said, with fractions cut off, so that a layout
        // made from the measured size fits the drawn text.
        EXPECT_EQ(text->width(), static_cast<int>(size.width));
        EXPECT_EQ(text->height(), static_cast<int>(size.height));
        int inked = 0;
        // Starts at byte 3 and steps by 4, so it looks at the alpha values alone and counts pixels
        // that are more than half opaque. A blank texture of the right size would fail here.
        for (std::size_t i = 3; i < text->rgba().size(); i += 4) inked += text->rgba()[i] > 128;
        EXPECT_GT(inked, 200);
        text->release();

        Log::startCapture();
        EXPECT_EQ(Texture::loadAsset("nothing.png"), nullptr);
        EXPECT_EQ(Fonts::shared().render("NoSuchFont", 20, "x"), nullptr);
        // The whole log is compared, so both failures must be reported once, in the order of the
        // calls.
        EXPECT_EQ(Log::stopCapture(),
                  "AssetFiles: cannot read \"nothing.png\" (not in the app's package)\n"
                  "Fonts: no font \"NoSuchFont\" in \"fonts\"\n");
    });
}

// The picture decoder's worker is a thread the VM did not start: a class
// look-up there sees only the system's classes, so the app's classes must
// have been found when the library loaded. A source made afresh here has
// looked nothing up on any other thread.
TEST_F(PackagedAssetsTest, AThreadTheVmDidNotStartReadsThePackage) {
    inJava([](JNIEnv* env) {
        packageFolder(env, BLOCKRISE_ASSET_DIR);
        AssetFiles::setSource(std::make_unique<PackagedAssets>());
        std::string read;
        bool found = false;
        Log::startCapture();
        std::thread([&] {
            found = AssetFiles::exists("tesk_data.xml");
            read = AssetFiles::readText("tesk_data.xml").value_or("");
        }).join();
        EXPECT_EQ(Log::stopCapture(), "");
        EXPECT_TRUE(found);
        EXPECT_EQ(read, fileText(std::string(BLOCKRISE_ASSET_DIR) + "/tesk_data.xml"));
    });
}

}  // namespace
