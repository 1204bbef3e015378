// The page's half of the component layer: applies edits, reports events and runs the program's scripts.
// It lives in a script world of its own, the only one that has the message handler. page_protocol.cpp
// is the other half.
'use strict';

window.webui = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  const ROOT = 1;
  const EVENTS = [
    'click', 'dblclick', 'contextmenu', 'mousedown', 'mousemove', 'mouseup', 'mouseenter', 'mouseleave',
    'keydown', 'input', 'change', 'paste', 'dragover', 'dragleave', 'drop', 'focusout',
  ];

  const nodes = new Map();        // id -> node
  const records = new WeakMap();  // node -> {id, reported, cancelled, lastInput, before}
  let eventsSent = 0;
  let eventsSeen = 0;             // by the program, when it made the edits being applied
  // Key presses and mouse buttons, which the program keeps in order (input_order.h).
  const handled = {keys: 0, buttons: 0};
  let awaited = null;
  let told = 0;
  const lastButton = {};

  function post(message) {
    // Half a surrogate pair has no UTF-8 form, and would cost the whole message.
    const wellFormed = (key, value) =>
      typeof value === 'string' ? value.replace(/\p{Surrogate}/gu, '\ufffd') : value;
    window.webkit.messageHandlers.webui.postMessage(JSON.stringify(message, wellFormed));
  }

  function remember(id, node) {
    nodes.set(id, node);
    records.set(node, {id, reported: [], cancelled: [], lastInput: 0, before: undefined});
  }

  function forget(node) {
    const record = records.get(node);
    if (!record) return;
    nodes.delete(record.id);
    records.delete(node);
    node.childNodes.forEach(forget);
  }

  function setProperty(id, name, text) {
    const node = nodes.get(id);
    // The user is ahead of the program, which will decide again when it has caught up.
    if (records.get(node).lastInput > eventsSeen) return;
    const value = name === 'value' ? text : text !== '';
    if (node[name] === value) return;
    if (name === 'value' && node === document.activeElement && typeof node.selectionStart === 'number') {
      return replaceTyping(node, value);
    }
    node[name] = value;
  }

  // A value that changed elsewhere than at the cursor leaves the cursor where it was in the text.
  function replaceTyping(node, value) {
    const old = node.value;
    let start = 0;
    while (start < old.length && start < value.length && old[start] === value[start]) start++;
    let end = 0;
    while (end < old.length - start && end < value.length - start &&
           old[old.length - 1 - end] === value[value.length - 1 - end]) end++;
    const place = (at) => (at <= start ? at : at >= old.length - end ? at + value.length - old.length : start);
    const [from, to, direction] = [node.selectionStart, node.selectionEnd, node.selectionDirection];
    node.value = value;
    node.setSelectionRange(place(from), place(to), direction);
  }

  function insert(id, parentId, afterId) {
    const node = nodes.get(id);
    const parent = nodes.get(parentId);
    const next = afterId ? nodes.get(afterId).nextSibling : parent.firstChild;
    if (next !== node) parent.insertBefore(node, next);
  }

  // In the order of Edit::Op.
  const operations = [
    (id, tag) => remember(id, document.createElement(tag)),
    (id, tag) => remember(id, document.createElementNS(SVG, tag)),
    (id, _, text) => remember(id, document.createTextNode(text)),
    (id, _, text) => { nodes.get(id).data = text; },
    (id, name, value) => nodes.get(id).setAttribute(name, value),
    (id, name) => nodes.get(id).removeAttribute(name),
    setProperty,
    (id, _, html) => { nodes.get(id).innerHTML = html; },
    (id, reported, cancelled) => Object.assign(
      records.get(nodes.get(id)), {reported: reported.split(' '), cancelled: cancelled.split(' ')}),
    insert,
    (id) => {
      const node = nodes.get(id);
      forget(node);
      node.remove();
    },
    (id) => nodes.get(id).focus(),
  ];

  function apply(seen, edits) {
    eventsSeen = seen;
    for (const [operation, id, first, second] of edits) operations[operation](id, first, second);
  }

  // The program's elements that the event reaches, innermost first.
  function pathOf(event) {
    const bubbles = event.type !== 'mouseenter' && event.type !== 'mouseleave';
    return (bubbles ? event.composedPath() : [event.target])
      .filter((node) => node instanceof Element && records.has(node));
  }

  function describe(event, listening) {
    const data = {ctrl: event.ctrlKey, shift: event.shiftKey, alt: event.altKey, meta: event.metaKey};
    if (event instanceof MouseEvent) {
      const origins = listening.map((element) => {
        const box = element.getBoundingClientRect();
        return [records.get(element).id, box.left, box.top];
      });
      return {...data, button: event.button, repeated: event.detail > 1, x: event.clientX, y: event.clientY, origins};
    }
    if (event.type === 'keydown') return {...data, key: event.key};
    if (event.type === 'paste') return {value: event.clipboardData?.getData('text/plain')};
    const record = records.get(event.target);
    const before = event.type === 'input' && record ? record.before : undefined;
    if (record) record.before = undefined;
    const value = event.target.value;
    if (typeof before !== 'string' || typeof value !== 'string') return {value, checked: event.target.checked, before};
    return {value, checked: event.target.checked, beforeChange: changeFrom(value, before)};
  }

  // What a field held before an input, as the part of it that differs from what it holds now: a long
  // text travels once rather than twice at each key. [start, end, middle] gives before as the value's
  // first `start` and last `end` UTF-16 units with `middle` between them; no end cuts a surrogate pair.
  function changeFrom(value, before) {
    const most = Math.min(value.length, before.length);
    let start = 0;
    while (start < most && value[start] === before[start]) start++;
    let end = 0;
    while (end < most - start && value[value.length - 1 - end] === before[before.length - 1 - end]) end++;
    const isPairPart = (code, first) => (first ? code >= 0xd800 && code < 0xdc00 : code >= 0xdc00 && code < 0xe000);
    if (start > 0 && isPairPart(value.charCodeAt(start - 1), true)) start--;
    if (end > 0 && isPairPart(value.charCodeAt(value.length - end), false)) end--;
    return [start, end, before.slice(start, before.length - end)];
  }

  // What a field held before an input, which the program may have changed meanwhile.
  function rememberBefore(event) {
    const record = records.get(event.target);
    if (record && typeof event.target.value === 'string') record.before = event.target.value;
  }

  function report(event) {
    if (event.type === 'paste' && !event.isTrusted) return;  // The repeat made by pastePicture.
    const path = pathOf(event);
    if (path.some((element) => records.get(element).cancelled.includes(event.type))) event.preventDefault();
    const listening = path.filter((element) => records.get(element).reported.includes(event.type));
    const target = records.get(path[0]);
    const typing = event.type === 'input' || event.type === 'change';
    if (listening.length === 0) {
      // Nor may the program overwrite typing that it is not told of, until it has seen an event after it.
      // A change that follows inputs the program heard (on Enter, or on leaving the field) tells nothing new.
      const heard =
        event.type === 'change' && path.some((element) => records.get(element).reported.includes('input'));
      if (typing && target && !heard) target.lastInput = eventsSent + 1;
      return;
    }
    const serial = ++eventsSent;
    if (typing) target.lastInput = serial;
    post({kind: 'event', type: event.type, target: target.id, serial, ...describe(event, listening)});
  }

  // Links and file inputs are the program's business: the page never navigates, and would not be told
  // the full paths of files.
  function divertClick(event) {
    const element = event.target.closest?.('a[href], input[type=file]');
    if (!element || event.defaultPrevented) return;
    event.preventDefault();
    if (element.matches('a')) {
      post({kind: 'link', address: element.getAttribute('href')});
    } else {
      post({kind: 'files', target: records.get(element).id, accept: element.accept, multiple: element.multiple});
    }
  }

  // WebKitGTK hides a picture on the clipboard from the page. So the program is asked for it, and the
  // paste is announced to scripts once more, looking as it does in other browsers.
  function askForPastedPicture({isTrusted, clipboardData}) {
    if (isTrusted && clipboardData.files.length === 0 && !clipboardData.getData('text/plain')) {
      post({kind: 'picture'});
    }
  }

  function pastePicture(base64) {
    const type = 'image/png';
    const file = new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'image.png', {type});
    const event = new Event('paste', {bubbles: true, cancelable: true});
    event.clipboardData = {
      types: ['Files'], files: [file], items: [{kind: 'file', type, getAsFile: () => file}], getData: () => '',
    };
    document.activeElement.dispatchEvent(event);
  }

  // WebKitGTK keeps a history of edits, but leaves the keys for it to the program.
  function undoByShortcut(event) {
    if (!event.ctrlKey || event.altKey || !event.target.matches?.('input, textarea')) return;
    const key = event.key.toLowerCase();
    if (key !== 'z' && key !== 'y') return;
    event.preventDefault();
    document.execCommand(key === 'z' && !event.shiftKey ? 'undo' : 'redo');
  }

  // An event is handled once whatever it caused has been reported too, so it is told of in a task of its own.
  function counted(kind) {
    handled[kind]++;
    if (awaited && !told) told = setTimeout(tell);
  }

  function countKey(event) {
    if (event.isTrusted) counted('keys');
  }

  // A button makes a pointer event (but not while another is down), a mouse event (but not over a disabled
  // control), or both, with one time stamp.
  function countButton(event) {
    if (!event.isTrusted || (event.pointerType && event.pointerType !== 'mouse')) return;
    const direction = event.type.endsWith('down') ? 'down' : 'up';
    if (lastButton[direction] === event.timeStamp) return;
    lastButton[direction] = event.timeStamp;
    counted('buttons');
  }

  function tell() {
    told = 0;
    post({kind: 'handled', ...handled});
    if (handled.keys >= awaited.keys && handled.buttons >= awaited.buttons) awaited = null;
  }

  function reportInput(keys, buttons) {
    awaited = {keys, buttons};
    tell();
  }

  async function run(script, body) {
    try {
      const value = await body((value) => post({kind: 'sent', script, value}));
      post({kind: 'returned', script, value});
    } catch (error) {
      post({kind: 'threw', script, error: String(error)});
    }
  }

  // Tooltips are drawn in the page, which keeps them inside the window; the toolkit's own run off its
  // edge. One waits for the pointer to rest on an element. A click often changes the page under the
  // pointer, so after a press none shows until the pointer moves.
  const tooltip = {element: null, owner: null, timer: 0, x: 0, y: 0, held: false};

  function hideTooltip() {
    clearTimeout(tooltip.timer);
    tooltip.timer = 0;
    if (tooltip.element) tooltip.element.hidden = true;
  }

  function tooltipElement() {
    if (tooltip.element) return tooltip.element;
    const element = document.createElement('div');
    element.className = 'webui-tooltip';
    element.setAttribute('role', 'tooltip');
    element.hidden = true;
    Object.assign(element.style, {
      position: 'fixed', zIndex: '2147483647', pointerEvents: 'none', boxSizing: 'border-box',
      maxWidth: 'min(460px, calc(100vw - 8px))', padding: '5px 8px', borderRadius: '4px',
      background: 'rgba(24, 24, 24, .94)', color: '#fff', font: '12px/1.4 system-ui, sans-serif',
      whiteSpace: 'pre-wrap', overflowWrap: 'anywhere', boxShadow: '0 2px 8px rgba(0, 0, 0, .3)',
    });
    // Beside the body, whose children are the program's.
    document.documentElement.append(element);
    return tooltip.element = element;
  }

  function showTooltip() {
    tooltip.timer = 0;
    const owner = tooltip.owner;
    const text = owner?.isConnected ? owner.getAttribute('title') : '';
    if (!text) return hideTooltip();
    const element = tooltipElement();
    element.textContent = text;
    element.style.left = element.style.top = '0px';
    element.hidden = false;
    const margin = 4;
    const {width, height} = element.getBoundingClientRect();
    const room = {x: document.documentElement.clientWidth, y: document.documentElement.clientHeight};
    const below = tooltip.y + 20;
    const top = below + height + margin <= room.y ? below : tooltip.y - height - 8;
    element.style.left = `${Math.max(margin, Math.min(tooltip.x - width / 2, room.x - width - margin))}px`;
    element.style.top = `${Math.max(margin, Math.min(top, room.y - height - margin))}px`;
  }

  function followPointer(event) {
    if (event.clientX !== tooltip.x || event.clientY !== tooltip.y) tooltip.held = false;
    tooltip.x = event.clientX;
    tooltip.y = event.clientY;
    const owner = event.target.closest?.('[title]') ?? null;
    if (owner !== tooltip.owner) {
      hideTooltip();
      tooltip.owner = owner;
    } else if (tooltip.timer || (tooltip.element && !tooltip.element.hidden)) {
      return;
    }
    if (owner?.getAttribute('title') && !tooltip.held) tooltip.timer = setTimeout(showTooltip, 600);
  }

  function holdTooltip() {
    hideTooltip();
    tooltip.held = true;
  }

  remember(ROOT, document.body);
  for (const type of ['mouseover', 'mousemove']) document.addEventListener(type, followPointer, true);
  for (const type of ['mousedown', 'keydown', 'wheel']) window.addEventListener(type, holdTooltip, true);
  document.documentElement.addEventListener('mouseleave', () => {
    hideTooltip();
    tooltip.owner = null;
  });
  window.addEventListener('keydown', countKey, true);
  for (const type of ['pointerdown', 'mousedown', 'pointerup', 'mouseup']) window.addEventListener(type, countButton, true);
  for (const type of EVENTS) document.addEventListener(type, report, true);
  document.addEventListener('beforeinput', rememberBefore, true);
  document.addEventListener('click', divertClick, true);
  document.addEventListener('paste', askForPastedPicture, true);
  document.addEventListener('keydown', undoByShortcut);
  post({kind: 'ready'});
  return {apply, run, pastePicture, reportInput};
})();
