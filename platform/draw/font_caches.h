#pragma once
// Cairo and fontconfig keep their font caches for the life of the process; they are handed back
// at exit so that a leak checker sees only real leaks.

namespace platform::draw {

// Registers the caches' release at exit (once). Called before any font is made; a program that
// keeps pictures in objects living to its exit (a fuzz harness's) calls it before making them,
// so that the caches go after the pictures.
void release_font_caches_at_exit();

}  // namespace platform::draw
