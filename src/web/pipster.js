// Runs pipster's WebAssembly module in the page. The module decides everything; this script only
// forwards clicks, the entries' texts and the time to it, keeps a timer going while the module
// says it is enabled, and shows the module's canvas and what it has to tell a screen reader.
'use strict';

(() => {
  const element = (id) => document.getElementById(id);
  const form = element('Form1');
  const image1 = element('Image1');
  const edit1 = element('Edit1');
  const edit2 = element('Edit2');
  const status = element('Status');

  // Served, the page fetches the module; opened from a file, where a page may not fetch, it
  // loads the module as the script beside it.
  const moduleBytes = async () => {
    if (location.protocol !== 'file:') {
      const response = await fetch('pipster.wasm');
      if (!response.ok) throw new Error(`pipster.wasm: ${response.status} ${response.statusText}`);
      return response.arrayBuffer();
    }
    await new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'pipster.wasm.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('pipster.wasm.js did not load'));
      document.head.append(script);
    });
    return Uint8Array.from(atob(globalThis.pipsterModule), (c) => c.charCodeAt(0));
  };

  const start = (pipster) => {
    const context = image1.getContext('2d');
    const width = pipster.image1_width();
    const height = pipster.image1_height();
    const utf8 = new TextDecoder();

    // The entry's text as it stands (no longer than the entry takes), handed over as UTF-16, as
    // the module reads it.
    const sendText = (edit, input) => {
      const text = input.value.slice(0, input.maxLength);
      const at = pipster.edit_text(edit, text.length);
      const units = new Uint16Array(pipster.memory.buffer, at, text.length);
      for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    };
    // Puts on the page what the module drew and has to tell since the last time.
    const show = () => {
      const at = pipster.take_news();
      const news = utf8.decode(new Uint8Array(pipster.memory.buffer, at, pipster.news_length()));
      if (news !== '') status.textContent = news;
      const pixels = pipster.image1_pixels();
      if (pixels === 0) return; // no canvas yet: the form's background shows
      const [x, y, w, h] = new Int32Array(pipster.memory.buffer, pipster.image1_take_changed_area(), 4);
      if (w <= 0 || h <= 0) return;
      const bytes = new Uint8ClampedArray(pipster.memory.buffer, pixels, width * height * 4);
      context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
    };
    let timer = 0;
    // Every tick that has come due, however late the browser ran the timer (a hidden tab).
    const tick = () => {
      sendText(1, edit1);
      sendText(2, edit2);
      if (pipster.timer1_timer(performance.now()) > 0) show();
      followTimer();
    };
    const followTimer = () => {
      const enabled = pipster.timer1_enabled() !== 0;
      if (enabled && timer === 0) {
        timer = setInterval(tick, pipster.timer1_interval());
      } else if (!enabled && timer !== 0) {
        clearInterval(timer);
        timer = 0;
      }
    };
    document.addEventListener('visibilitychange', () => {
      if (!document.hidden && timer !== 0) tick();
    });
    element('Button1').addEventListener('click', () => {
      pipster.button1_click(performance.now());
      show();
      followTimer();
    });
    element('Button2').addEventListener('click', () => {
      pipster.button2_click();
      show();
    });
    document.documentElement.dataset.ready = 'true';
  };

  moduleBytes()
    .then((bytes) => WebAssembly.instantiate(bytes, {}))
    .then(({ instance }) => {
      instance.exports._initialize();
      start(instance.exports);
      // Kept for offline use and installable where served; a page from a file has no worker.
      if (location.protocol !== 'file:' && 'serviceWorker' in navigator) {
        navigator.serviceWorker.register('service-worker.js').catch(() => {});
      }
    })
    .catch((error) => {
      form.hidden = true;
      const failure = element('failure');
      failure.textContent = `pipster could not start: ${error.message}`;
      failure.hidden = false;
    });
})();
