// What the web backend's last presenting step cost, for the browser's bench.
#pragma once

// Milliseconds the last pass spent showing the canvas: the beam look, the
// conversion to the page's pixels and the upload call.
double WebLastPresentMilliseconds();
