// The canvas's size and place in the window, and the choice between the canvas and the touch
// layout. The screen fills the window's limiting side. Where a whole number of device pixels a font
// pixel fills at least 90% of it, that whole scale is used, every glyph exact. Otherwise the canvas
// is drawn at the next whole scale up and shown a little smaller, in one smooth step down, so that
// glyph edges stay sharp; past MOST_DRAWN it is drawn at the whole scale below and stretched, pixel
// for pixel, by less than a sixth. On a touch screen where a light would be smaller than a finger's
// target, the touch layout takes the canvas's place.
"use strict";

(function (Q) {
  const MOST_DRAWN = 6;             // the largest scale the canvas is drawn at (device pixels a font
                                    // pixel); larger screens stretch it by less than a sixth
  const TOUCH_TARGET = 44;          // CSS px: the smallest side of a target on a touch screen
  const KEYS_H = 64;                // CSS px: the row of touch buttons under the canvas

  const { canvas, context, CELL_H } = Q.screen;
  const touchKeys = document.getElementById("touch-keys");
  const under = document.getElementById("under");  // the extensions' lines under the screen
  const coarsePointer = window.matchMedia("(pointer: coarse)");
  const touchCapable = coarsePointer.matches || navigator.maxTouchPoints > 0;
  let drawnScale = 0;       // device pixels a font pixel in the canvas's own store

  // The room the lines under the screen take: each its height as page.css has it (--line) for this
  // pointer, or more where one wraps for the window's width.
  function linesHeight() {
    const each = parseFloat(getComputedStyle(under).getPropertyValue("--line")) || 0;
    return Math.max(each * under.children.length, scale.touchLayout ? 0 : under.offsetHeight);
  }

  // The scale the canvas is drawn at and the one it is shown at, for the share of the window's
  // limiting side a whole scale fills (the room under the canvas included).
  function scales(shown, ratio) {
    const limit = Math.min((window.innerWidth * ratio) / 640, (window.innerHeight * ratio) / 400);
    const whole = Math.floor(shown + 1e-6);
    if (whole >= 1 && whole >= 0.9 * limit) return { used: whole, drawn: whole };
    if (shown <= MOST_DRAWN) return { used: shown, drawn: Math.max(1, Math.ceil(shown)) };
    return { used: shown, drawn: whole };
  }

  // The canvas at its scale, in device pixels, on whole device pixels, centred in what the buttons
  // and the lines leave.
  function placeCanvas(shown, room, ratio, keysHeight) {
    const { used, drawn } = scales(shown, ratio);
    if (drawn !== drawnScale) {
      drawnScale = drawn;
      canvas.width = 640 * drawn;
      canvas.height = 400 * drawn;
      context.setTransform(drawn, 0, 0, drawn, 0, 0);
      context.imageSmoothingEnabled = false;
      if (Q.screen.shownYet) Q.screen.drawAll();
    }
    const width = Math.round(640 * used);
    const height = Math.round(400 * used);
    const left = Math.floor((window.innerWidth * ratio - width) / 2);
    const top = Math.max(0, Math.floor((room * ratio - height) / 2));
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    canvas.style.left = left / ratio + "px";
    canvas.style.top = top / ratio + "px";
    canvas.style.imageRendering = used >= drawn ? "pixelated" : "auto";
    touchKeys.style.top = (top + height) / ratio + "px";
    under.style.top = (top + height) / ratio + (touchKeys.hidden ? 0 : keysHeight) + "px";
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // Under the canvas: the ENTER, SPACE and . buttons on a touch screen, then the lines the page's
    // extensions placed there.
    // A touch screen, whatever its pointer (a touch laptop's is fine), gets a finger's targets.
    const keysHeight = touchCapable ? KEYS_H : 0;
    const fingers = coarsePointer.matches || touchCapable;
    document.body.classList.toggle("coarse", fingers);
    const room = Math.max(1, window.innerHeight - keysHeight - linesHeight());
    const shown = Math.min((window.innerWidth * ratio) / 640, (room * ratio) / 400);
    const wasTouch = scale.touchLayout;
    scale.touchLayout = fingers && (CELL_H * shown) / ratio < TOUCH_TARGET;
    document.body.classList.toggle("touch", scale.touchLayout);
    touchKeys.hidden = !touchCapable || scale.touchLayout;
    if (scale.touchLayout !== wasTouch) Q.layout.render();
    if (scale.touchLayout) {
      under.style.top = "";
      return;
    }
    placeCanvas(shown, room, ratio, keysHeight);
  }
  window.addEventListener("resize", fit);
  coarsePointer.addEventListener("change", fit);
  // A line that wraps onto another (or back) as what it shows changes: the canvas leaves it room.
  let underHeight = 0;
  if (window.ResizeObserver) {
    new ResizeObserver(() => {
      if (scale.touchLayout || under.offsetHeight === underHeight) return;
      underHeight = under.offsetHeight;
      fit();
    }).observe(under);
  }

  // A line of an extension's own under the screen (under the touch layout where that shows).
  function place(line) {
    under.append(line);
    fit();
  }

  const scale = { touchKeys, fit, place, touchLayout: false };
  Q.scale = scale;
})(window.quendarModules);
