// Mentions of "Player" in comments are prose, /* and "fire" here too */ not code.
#include "game/enemies/Sample.h"

void Sample::describe(rt::ClassInfo<Sample>& c) {
    c.field("move", &Sample::move);     // the member's own name
    c.field("move", &Sample::moving);   // a different member: a spelt-out name
    c.setting("speed", &Sample::speed).describe("quotes \"Player\" inside a longer text");
}

void registerSamples(rt::Registry& r) {
    r.add<Level3>("Level3");  // a class named like a key
    r.add<Other>("Level2");   // not its own name
}

void Sample::onSensorEnter(rt::Collider& other) {
    char quote = '"';
    if (other.object().compareTag("Player")) hurt();
    if (other.object().compareTag("player")) hurt();  // another string: case counts
    myAnimator->setTrigger("fire"); store().setFloat("Level3", 1);
}

// Raw strings are read whole: the quotes inside do not start literals of their own.
const char* kScene = R"({"tag": "Player"})";
const char* kRaw = R"x(fire)x";
