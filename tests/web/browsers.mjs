// The browsers the page's tests drive: headless Chromium and Debian's Firefox ESR (over WebDriver
// BiDi), each with a profile folder of its own.
import puppeteer from "puppeteer-core";

export const EXECUTABLES = {
  chromium: process.env.CHROMIUM || "/usr/bin/chromium",
  firefox: process.env.FIREFOX || "/usr/bin/firefox-esr",
};
// QUENDAR_BROWSERS=chromium,firefox (the default) chooses the browsers.
export const BROWSERS = (process.env.QUENDAR_BROWSERS || "chromium,firefox").split(",").filter(Boolean);

// A browser of the kind on the profile; env, when given, is the browser process's environment, and
// prefs Firefox's preferences besides the tests' own.
export function launch(kind, profile, env = undefined, prefs = {}) {
  if (kind === "firefox") {
    return puppeteer.launch({
      browser: "firefox", executablePath: EXECUTABLES.firefox, headless: true, userDataDir: profile, env,
      extraPrefsFirefox: { "media.autoplay.default": 0, "media.autoplay.blocking_policy": 0,
                           // the page's copy buttons write the clipboard, and the tests read it back
                           "dom.events.testing.asyncClipboard": true, ...prefs },
    });
  }
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: EXECUTABLES.chromium, headless: true, userDataDir: profile, args, env });
}

// Firefox cannot emulate a touch screen over BiDi: its page is told that its pointer is coarse.
export async function pretendCoarse(page) {
  await page.evaluateOnNewDocument(() => {
    const real = window.matchMedia.bind(window);
    window.matchMedia = (query) => {
      if (!/pointer:\s*coarse/.test(query)) return real(query);
      const answer = real("all");
      return { matches: true, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {}, onchange: null, dispatchEvent: () => false, __proto__: answer };
    };
  });
}
