"""What the host's browser checks share: headless Chromium through WebDriver."""
from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def start_chromium(script_timeout):
    """Debian's chromium and chromedriver, headless, 1000 x 800."""
    options = webdriver.ChromeOptions()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=1000,800"):
        options.add_argument(arg)
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(script_timeout)
    return driver
