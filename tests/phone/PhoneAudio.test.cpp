// The phone's audio backend against a real Java VM: the app's
// BlockriseAudio drives stand-ins of the phone's MediaPlayer and SoundPool,
// which record what they were asked to do.
#include "engine/audio/PhoneAudio.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Pay.h"
#include "PersonalAudioEngine.h"
#include "PhoneJava.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/AssetFiles.h"
#include "engine/system/Log.h"

using namespace eng;
using phone_test::finishSoundLoads;
using phone_test::inJava;
using phone_test::packageFolder;
using phone_test::takeCalls;

namespace {

std::string sizeOf(const std::string& asset) {
    struct stat st {};
    stat((std::string(BLOCKRISE_ASSET_DIR) + "/" + asset).c_str(), &st);
    return std::to_string(st.st_size);
}

// The whole record is compared as one string, so the order and the number of calls count as much
// as the calls themselves.
TEST(PhoneAudio, MusicAndEffectsReachThePhonesPlayers) {
    inJava([](JNIEnv* env) {
        packageFolder(env, BLOCKRISE_ASSET_DIR);
        PhoneAudio audio;
        // Preloading and playing the same file prepares one player only: the record shows a single
        // setDataSource and prepare before the first start.
        audio.preloadMusic("menu.mp3");
        audio.playMusic("menu.mp3", true);
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.pauseMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
        audio.resumeMusic();
        EXPECT_TRUE(audio.isMusicPlaying());
        // The volume outlives the track: ingame.mp3, started further down, gets a new player that
        // is set to 0.0 before it is prepared.
        audio.setMusicVolume(0.0f);
        audio.preloadEffect("score.mp3");
        // Loads stay pending until this call. With score.mp3 ready, playEffect can return its
        // stream number, 1, at once.
        finishSoundLoads(env);
        EXPECT_EQ(audio.playEffect("score.mp3", false), 1u);
        audio.setEffectsVolume(2.0f);  // clamped
        // Not loaded ahead: it plays once its sound has loaded.
        EXPECT_EQ(audio.playEffect("bomb.ogg", true), PhoneAudio::kEffectToCome);
        finishSoundLoads(env);
        // Stops both streams, the looping bomb.ogg and the score.mp3 that was started without a
        // loop.
        audio.stopAllEffects();
        // Another track releases the old player before the new one is set up.
        audio.playMusic("ingame.mp3", true);
        audio.shutdown();
        // After shutdown no music plays, but the effects volume can still be read, and shows that
        // 2.0 was brought down to 1.0.
        EXPECT_FALSE(audio.isMusicPlaying());
        EXPECT_EQ(audio.effectsVolume(), 1.0f);

        EXPECT_EQ(takeCalls(env),
                  "MediaPlayer.setAudioAttributes usage 14 content 2\n"
                  "MediaPlayer.setDataSource menu.mp3 " +
                      sizeOf("menu.mp3") +
                      "\n"
                      "MediaPlayer.setVolume 1.0 1.0\n"
                      "MediaPlayer.prepare\n"
                      "MediaPlayer.setLooping true\n"
                      "MediaPlayer.seekTo 0\n"
                      "MediaPlayer.start\n"
                      "MediaPlayer.pause\n"
                      "MediaPlayer.start\n"
                      "MediaPlayer.setVolume 0.0 0.0\n"
                      "SoundPool.new 8 usage 14 content 4\n"
                      "SoundPool.load score.mp3\n"
                      "SoundPool.play 1 1.0 1.0 loop 0\n"
                      "SoundPool.setVolume 1 1.0 1.0\n"
                      "SoundPool.load bomb.ogg\n"
                      "SoundPool.play 2 1.0 1.0 loop -1\n"
                      "SoundPool.stop 1\n"
                      "SoundPool.stop 2\n"
                      "MediaPlayer.release\n"
                      "MediaPlayer.setAudioAttributes usage 14 content 2\n"
                      "MediaPlayer.setDataSource ingame.mp3 " +
                      sizeOf("ingame.mp3") +
                      "\n"
                      "MediaPlayer.setVolume 0.0 0.0\n"
                      "MediaPlayer.prepare\n"
                      "MediaPlayer.setLooping true\n"
                      "MediaPlayer.seekTo 0\n"
                      "MediaPlayer.start\n"
                      "MediaPlayer.release\n"
                      "SoundPool.release\n");
    });
}

TEST(PhoneAudio, AFileThatIsNotPackagedIsLoggedOnceAndNothingPlays) {
    inJava([](JNIEnv* env) {
        packageFolder(env, BLOCKRISE_ASSET_DIR);
        PhoneAudio audio;
        Log::startCapture();
        // Both files are asked for twice, and the log below holds one line for each: a known
        // failure is not reported again.
        audio.playMusic("nothing.mp3", true);
        audio.playMusic("nothing.mp3", true);
        // 0 means that no stream was started; the streams in these tests count from 1.
        EXPECT_EQ(audio.playEffect("nothing.ogg", false), 0u);
        EXPECT_EQ(audio.playEffect("nothing.ogg", false), 0u);
        EXPECT_EQ(Log::stopCapture(),
                  "PhoneAudio: cannot play music \"nothing.mp3\"\n"
                  "PhoneAudio: cannot play effect \"nothing.ogg\"\n");
        EXPECT_FALSE(audio.isMusicPlaying());
        // Pausing and resuming without a track must not make music count as playing.
        audio.pauseMusic();
        audio.resumeMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
        audio.shutdown();
        // The record is shared by the tests in this process and taking it empties it, so calls
        // left here would turn up in the next test's text.
        takeCalls(env);
    });
}

// The game's sound switch from the platform silences the phone's players
// at once, and the app going to the background pauses the music.
TEST(PhoneAudio, TheGamesSwitchesAndLifecycleReachThePhone) {
    inJava([](JNIEnv* env) {
        packageFolder(env, BLOCKRISE_ASSET_DIR);
        AudioEngine::installBackend(std::make_unique<PhoneAudio>());
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        AudioEngine* audio = PersonalAudioEngine::sharedEngine();
        audio->playBackgroundMusic("menu.mp3", true);
        audio->playEffect("line.ogg");
        finishSoundLoads(env);
        // Drops the calls made while setting up, so that each expectation below holds only what
        // its own step caused.
        takeCalls(env);

        Pay::getInstance()->setJniMusic(false);
        // The switch mutes and does not stop: music and effect run on at volume 0. The 1 here is
        // the stream of line.ogg, while the 3 below is its sound.
        EXPECT_EQ(takeCalls(env), "MediaPlayer.setVolume 0.0 0.0\nSoundPool.setVolume 1 0.0 0.0\n");
        // An effect asked for while muted is still started, at volume 0.
        audio->playEffect("line.ogg");
        // Sound 3: the game's audio engine preloaded two effects before.
        EXPECT_EQ(takeCalls(env), "SoundPool.play 3 0.0 0.0 loop 0\n");

        audio->pauseBackgroundMusic();
        audio->resumeBackgroundMusic();
        EXPECT_EQ(takeCalls(env), "MediaPlayer.pause\nMediaPlayer.start\n");
        AudioEngine::installBackend(nullptr);
        // Comes after the backend is taken out, so that calls made by that change do not stay in
        // the record either.
        takeCalls(env);
    });
}

// The phone's pool loads in the background. An effect asked for before its
// sound is ready plays when it is, once however often it was asked, at the
// volume of that moment; one stopped before never plays; one whose sound
// cannot be loaded is dropped with a line in the phone's log, and is then a
// file that cannot be played.
TEST(PhoneAudio, AnEffectAskedForWhileItsSoundLoadsPlaysOnceLoaded) {
    inJava([](JNIEnv* env) {
        packageFolder(env, BLOCKRISE_ASSET_DIR);
        jclass pool = env->FindClass("android/media/SoundPool");
        jstring broken = env->NewStringUTF("nofit.ogg");
        // The failure is bound to nofit.ogg by name; bomb.ogg and line.ogg, asked for earlier,
        // load as usual.
        env->CallStaticVoidMethod(pool, env->GetStaticMethodID(pool, "failNextLoad", "(Ljava/lang/String;)V"), broken);
        env->DeleteLocalRef(broken);
        PhoneAudio audio;
        Log::startCapture();
        EXPECT_EQ(audio.playEffect("bomb.ogg", false), PhoneAudio::kEffectToCome);
        // bomb.ogg is still loading here, so this cancels the request, and the record below has no
        // play for sound 1.
        audio.stopAllEffects();
        EXPECT_EQ(audio.playEffect("line.ogg", false), PhoneAudio::kEffectToCome);
        audio.setEffectsVolume(0.5f);
        // The second request replaces the first: line.ogg plays once, with loop -1 from this call
        // and the 0.5 set in between, not the values of the first request.
        EXPECT_EQ(audio.playEffect("line.ogg", true), PhoneAudio::kEffectToCome);
        EXPECT_EQ(audio.playEffect("nofit.ogg", false), PhoneAudio::kEffectToCome);
        // Drops the load calls, so that the next record begins with what the finished loads set
        // off.
        takeCalls(env);

        finishSoundLoads(env);
        EXPECT_EQ(takeCalls(env),
                  "SoundPool.play 2 0.5 0.5 loop -1\n"
                  "Log.w Blockrise BlockriseAudio: cannot load effect nofit.ogg, not played\n");
        // Only now is the failure known, so the answer changes from kEffectToCome to 0. Of the two
        // calls only the first is logged.
        EXPECT_EQ(audio.playEffect("nofit.ogg", false), 0u);
        EXPECT_EQ(audio.playEffect("nofit.ogg", false), 0u);
        // Stream 2, because the delayed play of line.ogg took stream 1; its sound is ready now, so
        // it starts without waiting.
        EXPECT_EQ(audio.playEffect("line.ogg", false), 2u);
        EXPECT_EQ(takeCalls(env), "SoundPool.play 2 0.5 0.5 loop 0\n");
        EXPECT_EQ(Log::stopCapture(),
                  "PhoneAudio: \"bomb.ogg\" plays once its sound has loaded\n"
                  "PhoneAudio: \"line.ogg\" plays once its sound has loaded\n"
                  "PhoneAudio: \"line.ogg\" plays once its sound has loaded\n"
                  "PhoneAudio: \"nofit.ogg\" plays once its sound has loaded\n"
                  "PhoneAudio: cannot play effect \"nofit.ogg\"\n");
        audio.shutdown();
        takeCalls(env);
    });
}

}  // namespace
