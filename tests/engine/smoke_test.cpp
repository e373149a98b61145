/*
 * Passes when a default-constructed engine is built and destroyed without crashing or throwing.
 */
#include <gtest/gtest.h>
#include "engine/engine.h"
TEST(Smoke, Builds) { engine::Engine e; SUCCEED(); }
