// LevelData: one row of the level table (goal, board speed and tip of a
// level), looked up by its position in the table.
#pragma once

#include <string>

#include "engine/base/RefCounted.h"

class LevelData : public eng::RefCounted {
public:
    // A row of defaults, auto-released.
    static LevelData* create();

    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual int getStartLine() const { return m_startLine; }
    virtual void setStartLine(int line) { m_startLine = line; }
    virtual int getTime() const { return m_time; }
    virtual void setTime(int seconds) { m_time = seconds; }
    virtual int getScore() const { return m_score; }
    virtual void setScore(int score) { m_score = score; }
    virtual float getSpeed() const { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual const std::string& getTip() const { return m_tip; }
    virtual void setTip(const std::string& tip) { m_tip = tip; }

private:
    int m_id = 0;
    int m_startLine = 0;
    int m_time = 0;
    int m_score = 0;
    float m_speed = 0.0f;
    std::string m_tip;
};
