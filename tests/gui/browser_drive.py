#!/usr/bin/env python3
"""Drives one headless Chromium for a whole test suite.

Reads one JSON command a line on stdin, answers one JSON line on stdout:
  {"cmd": "open", "tab": "a", "url": "..."}          opens (or reuses) a tab, waits until connected
  {"cmd": "keys", "tab": "a", "label": "Fader 3", "key": "ArrowUp", "count": 5}
  {"cmd": "click", "tab": "a", "label": "Mute 3"}
  {"cmd": "drag", "tab": "a", "label": "Fader 3", "dy": -60}
  {"cmd": "attr", "tab": "a", "label": "Mute 3", "name": "aria-pressed",
   "value": "true", "timeoutMs": 5000}               waits until the attribute has that value
  {"cmd": "wait", "tab": "a", "selector": "body.offline", "timeoutMs": 5000}
                                                     waits until the CSS selector matches
  {"cmd": "screenshot", "tab": "a", "path": "...", "width": 360, "height": 780}
  {"cmd": "quit"}
Answers {"ok": true, ...} or {"ok": false, "error": "..."}.
"""
import json
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

KEYS = {"ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN, "PageUp": Keys.PAGE_UP,
        "PageDown": Keys.PAGE_DOWN, "Home": Keys.HOME, "End": Keys.END}


def start():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--user-data-dir=" + tempfile.mkdtemp(prefix="tarn-chromium-"),
                 "--window-size=1280,900"):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver", port=0), options=options)


def element(driver, label):
    return driver.find_element(By.CSS_SELECTOR, '[aria-label="%s"]' % label)


def main():
    driver = start()
    tabs = {}

    def tab(name):
        driver.switch_to.window(tabs[name])

    for line in sys.stdin:
        try:
            c = json.loads(line)
            cmd = c["cmd"]
            answer = {"ok": True}
            if cmd == "quit":
                print(json.dumps(answer), flush=True)
                break
            if cmd == "open":
                if c["tab"] not in tabs:
                    if tabs:
                        driver.switch_to.new_window("tab")
                    tabs[c["tab"]] = driver.current_window_handle
                tab(c["tab"])
                driver.get(c["url"])
                WebDriverWait(driver, 10).until(
                    lambda d: "offline" not in d.find_element(By.TAG_NAME, "body").get_attribute("class"))
            elif cmd == "keys":
                tab(c["tab"])
                e = element(driver, c["label"])
                driver.execute_script("arguments[0].focus()", e)
                for _ in range(c.get("count", 1)):
                    e.send_keys(KEYS[c["key"]])
            elif cmd == "click":
                tab(c["tab"])
                element(driver, c["label"]).click()
            elif cmd == "drag":
                tab(c["tab"])
                e = element(driver, c["label"])
                driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", e)
                chain = ActionChains(driver).move_to_element_with_offset(e, 0, c.get("fromY", 40)).click_and_hold()
                steps = 10
                for _ in range(steps):
                    chain.move_by_offset(0, c["dy"] / steps)
                chain.release().perform()
            elif cmd == "attr":
                tab(c["tab"])
                want = c.get("value")
                got = WebDriverWait(driver, c.get("timeoutMs", 5000) / 1000.0).until(
                    lambda d: (lambda v: v if want is None or v == want else None)(
                        element(d, c["label"]).get_attribute(c["name"])))
                answer["value"] = got
            elif cmd == "wait":
                tab(c["tab"])
                WebDriverWait(driver, c.get("timeoutMs", 5000) / 1000.0).until(
                    lambda d: d.find_elements(By.CSS_SELECTOR, c["selector"]))
            elif cmd == "screenshot":
                tab(c["tab"])
                driver.set_window_size(c.get("width", 360), c.get("height", 780))
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": c.get("width", 360), "height": c.get("height", 780),
                    "deviceScaleFactor": c.get("scale", 2), "mobile": True})
                driver.save_screenshot(c["path"])
                driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            else:
                answer = {"ok": False, "error": "unknown command " + cmd}
        except Exception as ex:  # answered, the suite goes on
            answer = {"ok": False, "error": "%s: %s" % (type(ex).__name__, str(ex).splitlines()[0] if str(ex) else "")}
        print(json.dumps(answer), flush=True)
    driver.quit()


if __name__ == "__main__":
    main()
