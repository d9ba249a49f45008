// Bounds is implemented in platform/engine/Bounds.cpp.
