/*
 * Draws a curve step by step: Start sets the three points and the time limit, then FixedUpdate
 * works out one point from the clock, appends it and hands the whole list to the line renderer.
 * Until Start has run, the default limit of 1 makes FixedUpdate return early.
 */
#include "scene/UILineTest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "scene/ShortFloatText.h"

using namespace VornEngine;

void UILineTest::Start() {
    lineRenderer = sceneObject()->GetComponent<LineRenderer>();
    if (LineRenderer* line = lineRenderer.get()) {
        line->startWidth = 1;
        line->endWidth = 1;
    }
    pathtList = {{-5, 0, 0}, {0, 5, 0}, {5, 3, 0}};
    maxTime = static_cast<float>(pathtList.size());
    Log::Info(ShortFloatText(maxTime));
}

void UILineTest::FixedUpdate() {
    // With three points maxTime is 3, so drawing goes on while time is at most 1, one pass over
    // the curve.
    if (maxTime < time + 2) {
        Log::Info(ShortFloatText(time) + " " + ShortFloatText(maxTime));
        return;
    }
    index = static_cast<int>(std::floor(time));
    Log::Info(std::to_string(index));
    // At time exactly 1 the test above still passes, but index is 1 and index + 2 would read a
    // fourth point.
    if (index < 0 || static_cast<size_t>(index) + 2 >= pathtList.size()) return;
    timeLerp = std::clamp(time - static_cast<float>(index), 0.0f, 1.0f);
    const float t = timeLerp, u = 1 - t;
    const Vector3 &p0 = pathtList[static_cast<size_t>(index)],
                  &p1 = pathtList[static_cast<size_t>(index) + 1],
                  &p2 = pathtList[static_cast<size_t>(index) + 2];
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, which gives (0, 3.25, 0).
    result = p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
    resultList.push_back(result);
    time += Engine::Get().fixedDeltaTime();
    if (LineRenderer* line = lineRenderer.get(); line && resultList.size() > 1)
        line->SetPositions(resultList);
}
