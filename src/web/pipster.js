// Runs pipster's WebAssembly module in the page. The module decides everything; this script only
// forwards clicks and the entries' texts to it, keeps a timer going while the module says it is
// enabled, and shows the module's canvas.
'use strict';

(() => {
  const element = (id) => document.getElementById(id);
  const form = element('Form1');
  const image1 = element('Image1');
  const edit1 = element('Edit1');
  const edit2 = element('Edit2');

  // A screen narrower than the form (a phone) shows all of it, smaller, laid out the same.
  const fitToWidth = () => {
    const scale = Math.min(1, document.documentElement.clientWidth / form.offsetWidth);
    form.style.transform = scale < 1 ? `scale(${scale})` : '';
    document.body.style.height = scale < 1 ? `${form.offsetHeight * scale}px` : '';
  };
  addEventListener('resize', fitToWidth);
  fitToWidth();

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

    // The entry's text as it stands, handed over as UTF-16, as the module reads it.
    const sendText = (edit, input) => {
      const text = input.value;
      const at = pipster.edit_text(edit, text.length);
      const units = new Uint16Array(pipster.memory.buffer, at, text.length);
      for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    };
    // Puts on the page what the module drew since the last time.
    const show = () => {
      const pixels = pipster.image1_pixels();
      if (pixels === 0) return; // no canvas yet: the form's background shows
      const [x, y, w, h] = new Int32Array(pipster.memory.buffer, pipster.image1_take_changed_area(), 4);
      if (w <= 0 || h <= 0) return;
      const bytes = new Uint8ClampedArray(pipster.memory.buffer, pixels, width * height * 4);
      context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
    };
    let timer = 0;
    const tick = () => {
      sendText(1, edit1);
      sendText(2, edit2);
      pipster.timer1_timer();
      show();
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
    element('Button1').addEventListener('click', () => {
      pipster.button1_click();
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
    })
    .catch((error) => {
      form.hidden = true;
      const failure = element('failure');
      failure.textContent = `pipster could not start: ${error.message}`;
      failure.hidden = false;
    });
})();
