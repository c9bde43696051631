// Stage: a fixture with a fresh director running an empty scene, frames
// stepped by hand and touches sent through the touch dispatcher.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace testing_support {

class Stage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the running scene and steps one frame so it is on stage.
    void show(eng::Scene* scene);
    eng::Scene* scene() const { return eng::Director::shared().getRunningScene(); }

    void frames(int n = 1);
    // Steps whole frames of 1/60 s covering `seconds` (rounded to the nearest frame).
    void seconds(double s);

    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void tap(float x, float y);
    // Taps the centre of a node's rectangle on screen.
    void tapOn(const eng::Node* node);
};

// The first node of the subtree (depth first, drawing order) that matches.
eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& matches);
// The first node showing this frame or image (a sprite, or a menu item whose normal picture it is).
eng::Node* findPicture(eng::Node* root, const std::string& name);
// Every node of the subtree that matches.
std::vector<eng::Node*> findAll(eng::Node* root, const std::function<bool(eng::Node*)>& matches);
eng::Vec2 centreOf(const eng::Node* node);

}  // namespace testing_support
