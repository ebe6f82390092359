#pragma once
// A development test of the line renderer: a quadratic Bezier curve through three fixed points,
// one point more at every physics step, the points drawn so far handed to the line renderer of
// its object. Without a line renderer the curve is still worked out. Main thread only.
#include <vector>

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Object.h"
#include "engine/Vector.h"

class UILineTest : public VornEngine::Component {
protected:
    void Start() override;
    void FixedUpdate() override;

private:
    VornEngine::Handle<VornEngine::LineRenderer> lineRenderer;
    std::vector<VornEngine::Vector3> pathtList;
    VornEngine::Vector3 result;
    std::vector<VornEngine::Vector3> resultList;
    float time = 0;
    int index = 0;
    float timeLerp = 0;
    float maxTime = 1;
};
