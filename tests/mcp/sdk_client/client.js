// node client.js <program> <calls as JSON>: connects to `<program> mcp` with the official SDK, lists the
// tools, makes the calls, and prints what it learnt as JSON. The SDK validates every message on the way.
//
// node client.js <program> --raw <messages as JSON>: sends each message as it is, through the SDK's own
// transport, then a ping; prints the messages that came back before its answer, each read with the SDK's
// message schema, and the protocol versions the SDK speaks.

import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { SUPPORTED_PROTOCOL_VERSIONS } from "@modelcontextprotocol/sdk/types.js";

const [program, calls, raw] = process.argv.slice(2);

const reportError = (error) => {
  console.error(error);
  process.exitCode = 1;
};
// The SDK passes on only a few variables by default, and the server must stay in the test's sandbox.
const transport = () => new StdioClientTransport({ command: program, args: ["mcp"], env: process.env });

if (calls === "--raw") {
  const link = transport();
  const received = [];
  const lastId = "raw-end";
  const done = new Promise((resolve) => {
    link.onmessage = (message) => (message.id === lastId ? resolve() : received.push(message));
  });
  link.onerror = reportError;
  await link.start();
  for (const message of JSON.parse(raw)) await link.send(message);
  await link.send({ jsonrpc: "2.0", id: lastId, method: "ping" });
  await done;
  console.log(JSON.stringify({ received, supported: SUPPORTED_PROTOCOL_VERSIONS }));
  await link.close();
} else {
  const client = new Client({ name: "inkharbour-tests", version: "1" });
  client.onerror = reportError;
  await client.connect(transport());
  await client.ping();

  const { tools } = await client.listTools();
  const results = [];
  for (const call of JSON.parse(calls)) results.push(await client.callTool(call));

  console.log(JSON.stringify({ server: client.getServerVersion(), tools, results }));
  await client.close();
}
