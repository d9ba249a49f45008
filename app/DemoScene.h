#pragma once
// "WindowDemo": a classroom made of primitives — desks, chairs, a board, a door that swings, a teacher and a
// class of students each doing something different (writing, raising a hand, cheating, chatting, cheering,
// handing a paper over, walking) — with an interface on top (rich text, a crosshair, a button, a fill bar and
// a monitor showing a second camera's render texture). It shows every part of the windowed renderer at once,
// and the window tests and the frame-rate measurement run it. Settings: "demo.rows" and "demo.columns"
// (desks, 3 x 4 by default), "demo.view" ("back" of the room, or "front" facing the class) and
// "demo.monitor" (the render-texture camera, on by default) and "demo.shadows" (the sun's, on by default).
void RegisterDemoScene();

inline constexpr const char* kDemoSceneName = "WindowDemo";
